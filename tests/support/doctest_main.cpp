// The main of every plain C++ test: doctest's own, with its command line (-tc, -sc, -ltc).
#define DOCTEST_CONFIG_IMPLEMENT_WITH_MAIN
#include <doctest.h>
