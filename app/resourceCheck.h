#pragma once

// When the working directory holds neither shaders/ nor textures/, says so in
// one line on stderr: the working directory, and the command that runs the
// program from the folder that holds them. A start that finds shaders/ looks
// no further. `programPath` is the program as it was started (argv[0]).
void explainMissingResources(const char* programPath);
