#pragma once
// ncursesw with its wide-character calls and without its function-like macros (so names such as
// timeout or refresh stay free); every ncurses call in this folder goes through this header.
// (term.h, whose capability macros take names such as `buttons`, is included only where terminfo is
// read.)
#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#ifndef NCURSES_NOMACROS
#define NCURSES_NOMACROS 1
#endif
#include <curses.h>
