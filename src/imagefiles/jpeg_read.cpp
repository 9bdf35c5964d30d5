// JPEG pictures through libjpeg-turbo, as RGBA. libjpeg reports a fatal
// error, and a warning that the data is damaged, by calling back; the call
// back jumps out to the decode, which has made no object since that needs
// destroying.
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include <jpeglib.h>
#include <jerror.h>

#include "imagefiles/decoded_picture.h"
#include "imagefiles/picture_damage.h"
#include "imagefiles/picture_orientation.h"

namespace {

struct ErrorJump {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    const char* damage = nullptr;
};

[[noreturn]] void jump_out(j_common_ptr info) { std::longjmp(reinterpret_cast<ErrorJump*>(info->err)->jump, 1); }

// libjpeg completes a file cut short in grey and passes over corrupt data
// with no more than a warning; such a picture is refused. Warnings about
// the markers around the picture (an unknown JFIF revision or Adobe
// transform, a damaged colour profile) leave its pixels whole.
void refuse_damage(j_common_ptr info, int level) {
    if (level != -1) return;
    const int code = info->err->msg_code;
    if (code == JWRN_JFIF_MAJOR || code == JWRN_ADOBE_XFORM || code == JWRN_BOGUS_ICC) return;
    auto* error = reinterpret_cast<ErrorJump*>(info->err);
    error->damage = code == JWRN_JPEG_EOF ? kDataEndsEarly : kDataCorrupt;
    jump_out(info);
}

// The largest of the DCT scalings 1/8, 1/4 and 1/2 that need allows; they
// cost a fraction of the whole decode and give each reduced pixel about the
// mean of its block.
int jpeg_reduction(const PixelsNeeded& need, int width, int height) {
    for (const int factor : {8, 4, 2})
        if (reduction_allowed(need, width, height, factor)) return factor;
    return 1;
}

// CMYK pixels, as print work saves them, made RGBA in place without a colour
// profile, as the common viewers show them: each ink takes its share of
// the white. Adobe's files store the inks inverted (0 is full ink).
void cmyk_to_rgba(std::vector<uint8_t>& pixels, bool inverted) {
    for (size_t i = 0; i + 4 <= pixels.size(); i += 4) {
        uint8_t* p = &pixels[i];
        const int k = inverted ? p[3] : 255 - p[3];
        for (int c = 0; c < 3; ++c) {
            const int white = inverted ? p[c] : 255 - p[c];
            p[c] = uint8_t((white * k + 127) / 255);
        }
        p[3] = 255;
    }
}

// The orientation of the first APP1 segment that holds Exif data.
int jpeg_orientation(const jpeg_decompress_struct& info) {
    for (jpeg_saved_marker_ptr m = info.marker_list; m; m = m->next)
        if (m->marker == JPEG_APP0 + 1 && m->data_length >= 6 && std::memcmp(m->data, "Exif\0\0", 6) == 0)
            return exif_orientation({m->data, m->data_length});
    return kUpright;
}

}  // namespace

DecodeStatus decode_jpeg(std::span<const uint8_t> file, uint64_t max_pixels, DecodedPicture& out,
                         const PixelsNeeded& need) {
    if (file.size() < 3 || file[0] != 0xFF || file[1] != 0xD8 || file[2] != 0xFF) return DecodeStatus::NotThisFormat;
    jpeg_decompress_struct info;
    ErrorJump error;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = jump_out;
    error.manager.emit_message = refuse_damage;
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        out.damage = error.damage;
        return DecodeStatus::Damaged;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, file.data(), static_cast<unsigned long>(file.size()));
    jpeg_save_markers(&info, JPEG_APP0 + 1, 0xFFFF);
    jpeg_read_header(&info, TRUE);
    const int orientation = jpeg_orientation(info);
    out.width = int(info.image_width);
    out.height = int(info.image_height);
    out.reduction = jpeg_reduction(stored_need(need, orientation), out.width, out.height);
    // A photo of more pixels than the limit is read all the same when the
    // grid lets it be decoded within the limit, as far as libjpeg needs no
    // more than some rows of it: a progressive file's coefficients are held
    // whole, at the file's size.
    const int held = info.progressive_mode ? 1 : out.reduction;
    if (!picture_fits(uint64_t(reduced_side(out.width, held)), uint64_t(reduced_side(out.height, held)), max_pixels)) {
        jpeg_destroy_decompress(&info);
        orient_size(out, orientation);
        return DecodeStatus::TooLarge;
    }
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
    info.scale_num = 1;
    info.scale_denom = unsigned(out.reduction);
    jpeg_start_decompress(&info);
    out.width = int(info.output_width);
    out.height = int(info.output_height);
    const size_t stride = size_t(info.output_width) * 4;
    out.rgba.resize(stride * info.output_height);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = out.rgba.data() + stride * info.output_scanline;
        jpeg_read_scanlines(&info, &row, 1);
    }
    if (cmyk) cmyk_to_rgba(out.rgba, info.saw_Adobe_marker);
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    orient_picture(out, orientation);
    return DecodeStatus::Done;
}
