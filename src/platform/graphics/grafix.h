// Start-up and queries of the graphics kit: display modes, versions, the
// command line and the display page.
#pragma once
#include <cstdint>

// Records the program's arguments for GetCmdLine (called first thing by main).
void SetCmdLine(int argc, char** argv);
// Copies the command tail (arguments after the program, joined by blanks) into
// buf, at most 127 characters plus the terminator; returns its length.
int16_t GetCmdLine(char* buf);
// The program's own path (argv[0]) as recorded by SetCmdLine.
const char* GetProgramName();

// Starts graphics in a mode: code is the negated display code of the display
// table (-0x232 VGA 640x480x16). 0 success, -1 no display layer can be opened,
// -2 the mode is not supported. Sets QueryError.
int16_t InitGrafix(int16_t code);
// Why the last InitGrafix could not open a display (one line), or "".
const char* GrafixOpenError();
// Stops graphics and releases the screen (used by meta_stop via SetDisplay(0)).
void StopGrafix();
// Detection: bit 15 analog palette; see the display selection rules.
int32_t QueryGrafix();
// Highest colour index of the current mode (15 for 16 colours).
int16_t QueryColors();
// Pointing devices present; negative: none.
int16_t QueryComm();
// Last error code of the kit (0 none).
int16_t QueryError();
void SetError(int16_t code);
const char* MetaVersion();
// 0x100 graphics page, 0 text.
void SetDisplay(int16_t page);
// Clears the text screen (the terminal the program started from).
void ClearText();

// Whether the kit's graphics are running (InitGrafix succeeded, not stopped).
bool GrafixRunning();
