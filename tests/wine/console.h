#pragma once

// Output and check counting for the test host. Every line goes out at once, so nothing is lost
// when a crash ends the process.
void Print(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Counts the check and prints it when it fails.
bool Check(bool condition, const char* what);
bool CheckEqual(long long actual, long long expected, const char* what);

// The checks run so far and how many of them failed.
int ChecksRun();
int ChecksFailed();

// Ends the process at once; for calls the host must never receive.
[[noreturn]] void Abort(const char* why);
