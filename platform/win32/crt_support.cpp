// What a C runtime would give a freestanding Windows image beyond the memory functions: the
// floating-point marker.
extern "C" {
int _fltused = 0;
}
