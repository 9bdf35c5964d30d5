// How much thread a pattern takes, per colour, to buy: the length sewn for
// its full stitches and back stitches on the cloth, in the strands stitched
// together, with an allowance for starting and ending, and the skeins that
// holds.
#pragma once
#include <string>

// The assumptions, each a setting.
struct ThreadAllowance {
    int strands = 2;            // stitched together, of the skein's kSkeinStrands
    double skein_metres = 8;    // a skein's length
    int waste_percent = 20;     // added for starting, ending and travelling
};
constexpr int kSkeinStrands = 6;

// A cross stitch takes its two diagonals on the front and two sides' travel
// on the back; a back stitch its length on the front and again on the back.
constexpr double kSidesPerCrossStitch = 2 * 1.4142135623730951 + 2;
constexpr double kBackStitchFactor = 2;

struct ThreadAmount {
    double metres;  // of skein, all strands counted
    int skeins;     // whole skeins, at least one when any is sewn
};

// For full_stitches crosses and back stitches of back_stitch_length stitch
// sides in all, on cloth of cloth_count stitches per inch.
ThreadAmount thread_amount(long full_stitches, double back_stitch_length, double cloth_count,
                           const ThreadAllowance& allowance);

// The assumptions as the key prints them, one sentence.
std::string thread_assumptions(double cloth_count, const ThreadAllowance& allowance);
