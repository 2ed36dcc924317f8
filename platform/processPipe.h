#pragma once

// Another program run beside this one with its standard input a pipe that
// this one writes (ffmpeg, fed the frames). Its standard output and error
// are this program's. Paths are UTF-8 on Windows, as elsewhere.

#include <cstdio>
#include <string>
#include <vector>

// The full path of the program `name` ("ffmpeg"; ffmpeg.exe on Windows) in
// the first folder of the PATH that holds it; empty when none does.
std::string findOnPath(const std::string& name);

// Starts `program` with `arguments`, each passed as it is, and gives the pipe
// to its standard input, open for binary writing. A write to a program that
// has ended fails (EPIPE) rather than ending this one. Null when it cannot be
// started.
std::FILE* startWithPipe(const std::string& program, const std::vector<std::string>& arguments);

// Closes the pipe and waits for the program to end: its exit status, or -1
// when it did not end by itself.
int finishPipe(std::FILE* pipe);
