// libsndfile 1.2.0 leaks libvorbis's header state when a corrupt Ogg file fails to open:
// inside the library, once per refused file. LeakSanitizer reads this list in asan builds;
// elsewhere the function is never called.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:vorbis_info_init\n";
}
