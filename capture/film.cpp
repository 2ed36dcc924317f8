#include "capture/film.h"

#include <cctype>

namespace {

std::string lowerCaseExtension(const std::string& path)
{
    const std::size_t dot = path.find_last_of('.');
    if (dot == std::string::npos)
        return "";
    std::string extension = path.substr(dot);
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension;
}

}  // namespace

FilmKind filmKindOf(const std::string& path)
{
    const std::string extension = lowerCaseExtension(path);
    if (extension == ".mp4")
        return FilmKind::mp4;
    if (extension == ".webm")
        return FilmKind::webm;
    if (extension == ".gif")
        return FilmKind::gif;
    return FilmKind::unknown;
}

std::vector<std::string> ffmpegArguments(const std::string& path, int width, int height)
{
    const FilmKind kind = filmKindOf(path);
    // A GIF counts time in hundredths of a second, and players show a frame
    // of one hundredth for ten: each frame gets two, 50 a second.
    const char* rate = kind == FilmKind::gif ? "50" : "60";
    std::vector<std::string> arguments = {
        "-v", "error", "-y", "-f", "rawvideo", "-pix_fmt", "rgb24",
        "-s", std::to_string(width) + "x" + std::to_string(height), "-r", rate, "-i", "-"};
    // OpenGL reads rows bottom first.
    std::string filters = "vflip";
    switch (kind) {
    case FilmKind::mp4:
        // H.264 in yuv420p, which players expect, needs even sides.
        filters += ",pad=ceil(iw/2)*2:ceil(ih/2)*2";
        arguments.insert(arguments.end(), {"-vf", filters, "-c:v", "libx264", "-pix_fmt", "yuv420p"});
        break;
    case FilmKind::webm:
        arguments.insert(arguments.end(), {"-vf", filters, "-c:v", "libvpx-vp9", "-pix_fmt", "yuv420p"});
        break;
    default:
        // A palette made for the film's own colours, not a fixed one.
        filters += ",split[a][b];[a]palettegen[p];[b][p]paletteuse";
        arguments.insert(arguments.end(), {"-vf", filters});
        break;
    }
    // Read as a file's name whatever it looks like: "-a.mp4" is no option,
    // "a:b.mp4" no protocol.
    const bool misread = !path.empty() && (path[0] == '-' || path.find(':') != std::string::npos);
    arguments.push_back(misread ? "file:" + path : path);
    return arguments;
}
