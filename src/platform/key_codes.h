#pragma once

// The program's key codes: what the keyboard hands to the screen layer and what the
// procedures compare the last key against.
namespace kithly::key {

inline constexpr int kEsc = 256;
inline constexpr int kEnter = 257;
inline constexpr int kBackspace = 258;
inline constexpr int kTab = 259;
inline constexpr int kPadStar = 260;
inline constexpr int kHome = 261;
inline constexpr int kUp = 262;
inline constexpr int kPgUp = 263;
inline constexpr int kPadMinus = 264;
inline constexpr int kLeft = 265;
inline constexpr int kRight = 266;
inline constexpr int kPadPlus = 267;
inline constexpr int kEnd = 268;
inline constexpr int kDown = 269;
inline constexpr int kPgDn = 270;
inline constexpr int kIns = 271;
inline constexpr int kDel = 272;
inline constexpr int kShiftTab = 276;
inline constexpr int kCtrlEnter = 280;
inline constexpr int kCtrlBackspace = 281;
inline constexpr int kCtrlPrtSc = 282;
inline constexpr int kCtrlHome = 283;
inline constexpr int kCtrlPgUp = 284;
inline constexpr int kCtrlLeft = 285;
inline constexpr int kCtrlRight = 286;
inline constexpr int kCtrlEnd = 287;
inline constexpr int kCtrlPgDn = 288;

constexpr int f(int n) { return 2048 + n; }        // F1 2049 .. F12 2060
constexpr int shift_f(int n) { return 3584 + n; }  // Shift-F1 3585 .. 3596
constexpr int ctrl_f(int n) { return 2560 + n; }   // Ctrl-F1 2561 .. 2572
constexpr int alt_f(int n) { return 3072 + n; }    // Alt-F1 3073 .. 3084
constexpr int ctrl(char capital) { return 512 + capital; }  // Ctrl-A 577 .. Ctrl-Z 602
constexpr int alt(char capital) { return 1024 + capital; }  // Alt-A 1089, Alt-0 1072 ..

inline constexpr int kF1 = f(1);
inline constexpr int kF3 = f(3);
inline constexpr int kF4 = f(4);
inline constexpr int kF5 = f(5);
inline constexpr int kF6 = f(6);
inline constexpr int kF7 = f(7);
inline constexpr int kF10 = f(10);
inline constexpr int kShiftF1 = shift_f(1);
inline constexpr int kCtrlMinus = 557;
inline constexpr int kCtrl2 = 562;
inline constexpr int kCtrl6 = 566;
inline constexpr int kCtrlLeftBracket = 603;
inline constexpr int kCtrlBackslash = 604;
inline constexpr int kCtrlRightBracket = 605;
inline constexpr int kCtrlQ = ctrl('Q');

// A typed character code page 437 does not have, or a key combination the PC keyboard
// gives no code for. Fields answer it with the error beep like any key they cannot use.
inline constexpr int kUnknown = 0x7ffe;

// Not a key: the terminal went away or the program was asked to stop (SIGTERM, SIGHUP).
// The runtime answers it by ending the program as a normal end does, files closed.
inline constexpr int kTerminate = 0x7fff;

}  // namespace kithly::key
