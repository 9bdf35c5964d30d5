// The printer kit's error numbers (their messages are perr_msg's table).
#pragma once

namespace printer {

// Numbers the outcomes the kit's operations report, 0 being success. Each number is also an index
// into kMessages, so the values and that table's order must change together.
constexpr int kOkay = 0;
constexpr int kOutOfPaper = 1;
constexpr int kTimedOut = 2;
constexpr int kIoError = 3;
constexpr int kInitializationFailure = 4;
constexpr int kBusy = 5;
constexpr int kTableNotFound = 6;
constexpr int kTableNotValid = 7;
constexpr int kPrinterOutOfRange = 8;
constexpr int kNoInstalledPrinter = 9;
constexpr int kBadStateValue = 14;
constexpr int kInvalidSetValue = 16;
constexpr int kWriteProtected = 19;
constexpr int kDiskError = 21;
constexpr int kFileNotFound = 22;
constexpr int kFileFormatError = 23;
constexpr int kInvalidGraphicsParameter = 26;

}  // namespace printer
