// The sanitizer settings of every fuzz target, so that a target started by hand runs as it does under
// `./ludo fuzz`. ASAN_OPTIONS and UBSAN_OPTIONS in the environment still override them.

extern "C" const char* __ubsan_default_options() {
    // UBSan reports are recoverable in the fuzz build, so that the suppressions apply; halting on the
    // first one that is not suppressed turns it into a crash that libFuzzer keeps the input of.
    return "halt_on_error=1:print_stacktrace=1:report_error_type=1:suppressions=" LUDO_UBSAN_SUPPRESSIONS;
}
