// The file requester: the modal dialog through which the user chooses a file.
// It shows the drive, directory, file name and search pattern as fields, a
// scrolling list of the matching files and subdirectories, the buttons
// ACCEPT, CANCEL and PARENT and a toggle for the caller's filter. It talks to
// its callers through the globals below, which also carry the last directory
// and pattern from one use to the next.
//
// Paths are the host's: "/" separates directories, there are no drive
// letters (filereq_drive stays empty), and names keep their case.
#pragma once
#include <cstdint>

// Buffer sizes, terminating zero included; every merge of the parts fits.
constexpr int kFilereqDriveSize = 3;
constexpr int kFilereqDirSize = 256;
constexpr int kFilereqFileSize = 256;
constexpr int kFilereqExtSize = 256;
constexpr int kFilereqPatternSize = 64;
constexpr int kFilereqPathSize = kFilereqDirSize + kFilereqPatternSize + 2;
constexpr int kFilereqSelectionSize = kFilereqDirSize + kFilereqFileSize + kFilereqExtSize + 4;

// Split flags of a path, as the standard path splitting gives them.
constexpr uint16_t FILEREQ_WILDCARDS = 0x01;
constexpr uint16_t FILEREQ_EXTENSION = 0x02;
constexpr uint16_t FILEREQ_FILENAME = 0x04;
constexpr uint16_t FILEREQ_DIRECTORY = 0x08;
constexpr uint16_t FILEREQ_DRIVE = 0x10;

// Decides whether an entry is listed (non-zero) from its name and its DOS
// attribute byte (0x10 directory).
using FileFilter = uint8_t (*)(const char* name, uint8_t attributes);

extern char filereq_drive[kFilereqDriveSize];       // always empty on this host
extern char filereq_dir[kFilereqDirSize];           // "/" separated; empty: current directory
extern char filereq_file[kFilereqFileSize];         // NAME.EXT once the requester runs
extern char filereq_ext[kFilereqExtSize];           // extension with its dot
extern int16_t filereq_flags;                       // split flags of the choice; 0 none
extern char filereq_pattern[kFilereqPatternSize];   // "*" and "?", case ignored
extern FileFilter filereq_filter;                   // null: everything is listed
extern char filereq_path[kFilereqPathSize];         // directory and pattern merged
extern char filereq_selection[kFilereqSelectionSize];  // the full path chosen

// One directory entry kept for the listing.
struct FileInfo {
    char name[256];
    uint16_t attributes;
};

// Runs the dialog until ACCEPT with a chosen path or CANCEL ("%s cancelled
// by request" with the title left in msg). Afterwards filereq_selection holds
// the chosen path (empty if none) and drive, directory, file and extension
// are split from it again, with the split flags in filereq_flags.
void file_request(const char* title);
// The listing's order: byte-wise comparison of the names.
int fileinfo_cmp(const FileInfo* a, const FileInfo* b);
// Splits path into filereq_drive, filereq_dir (with its trailing "/"),
// filereq_file and filereq_ext, and its split flags into filereq_flags.
void filereq_split(const char* path);
