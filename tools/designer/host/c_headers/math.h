#pragma once
// Named by stb_image_write's HDR writer, which the page never calls and the linker leaves out.
extern "C" double frexp(double value, int* exponent);
