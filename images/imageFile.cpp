/*
 * Opens and reads the program's BMP images and prints each outcome on the console; each problem
 * line is also kept in lastImageProblem.
 */
#include "images/imageFile.h"

#include "platform/files.h"

char lastImageProblem[imageProblemSize] = "";

std::FILE* openImageFile(const char* path)
{
    std::FILE* file = openFile(path, "rb");
    if (file != nullptr) {
        std::printf("\nImage file: '%s' found!", path);
        return file;
    }
    // snprintf cuts a line that is too long, such as one with a long path, to fit the buffer.
    std::snprintf(lastImageProblem, sizeof lastImageProblem, "Image file: '%s' NOT found!", path);
    std::printf("\n%s", lastImageProblem);
    return nullptr;
}

bool readImage(std::FILE* file, const char* path, BmpImage& image)
{
    const char* reason = readBmpFile(file, image);
    if (reason == nullptr)
        return true;
    std::snprintf(lastImageProblem, sizeof lastImageProblem, "Image file: '%s' rejected: %s", path,
                  reason);
    std::printf("\n%s", lastImageProblem);
    return false;
}
