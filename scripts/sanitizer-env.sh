# Sourced by the scripts that run the sanitizer build (build-sanitize/): how AddressSanitizer,
# LeakSanitizer and UndefinedBehaviorSanitizer report. A leak or undefined behaviour fails the
# test it happens in; what a system library keeps for the life of the process is suppressed by
# name (tests/sanitizer/lsan.supp).
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export LSAN_OPTIONS="suppressions=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/tests/sanitizer/lsan.supp"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
