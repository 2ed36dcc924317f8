#pragma once

// Between a resource folder and a file name, as this system writes paths.
#define PATH_SEPARATOR "\\"
