#include "app/startup.h"

#include <GL/glew.h>
#include <GL/freeglut.h>

#include <cstdio>
#include <cstdlib>

#include "app/frame.h"
#include "app/keys.h"
#include "app/resourceCheck.h"
#include "capture/recording.h"
#include "cli/options.h"
#include "cli/recipe.h"
#include "cli/runOptions.h"
#include "cli/target.h"
#include "gfx/addedTextures.h"
#include "gfx/renderState.h"
#include "gfx/shadingModes.h"
#include "gfx/textureSet.h"
#include "gfx/userUniforms.h"
#include "panel/panel.h"
#include "platform/arguments.h"
#include "platform/console.h"
#include "platform/displayCheck.h"
#include "ui/targetMatch.h"
#include "view/input.h"

void openWindow(int* argc, char** argv, int width, int height)
{
    glutInit(argc, argv);
    glutInitDisplayMode(GLUT_DOUBLE | GLUT_DEPTH);
    glutInitWindowPosition(100, 100);
    glutInitWindowSize(width, height);
    glutCreateWindow("Shaders");
}

void registerCallbacks()
{
    // Drawing from the idle callback redraws as fast as the loop runs.
    glutDisplayFunc(display);
    glutIdleFunc(display);
    glutReshapeFunc(reshape);
    glutKeyboardFunc(keyboard);
    glutMouseFunc(mouse);
    glutMotionFunc(motion);
}

bool checkOpenGl20()
{
    glewInit();
    const bool supported = glewIsSupported("GL_VERSION_2_0");
    std::fputs(supported ? "Ready for OpenGL 2.0\n" : "OpenGL 2.0 not supported\n", stdout);
    return supported;
}

namespace {

// So that the message can be read before the console closes.
void waitForEnter()
{
    std::fflush(stdout);
    std::fputs("\nPress Enter to close this window.", stderr);
    std::fflush(stderr);
    for (int c = std::getchar(); c != '\n' && c != EOF; c = std::getchar()) {
    }
}

// Counted, watched or recorded frames, and the panel, have a frame callback
// of their own; a plain run keeps display.
void registerOptionedFrame(const Options& options)
{
    if (options.frames > 0 || options.watch || recording || options.panel) {
        glutDisplayFunc(optionedDisplay);
        glutIdleFunc(optionedDisplay);
    }
}

void printCommandLine()
{
    std::printf("\n%s\n", commandLineNow().c_str());
}

// For the tests: SHADERS_COMMAND_LINE_AT_EXIT in the environment prints the
// command that draws the last picture again, as the program ends.
void printCommandLineAtExitIfAsked()
{
    if (std::getenv("SHADERS_COMMAND_LINE_AT_EXIT") != nullptr)
        std::atexit(printCommandLine);
}

}  // namespace

void endWithError(int status)
{
    if (consoleClosesWithProgram()) {
        // A window left open while the console waits would stop answering;
        // the toolkit closes it at its next event.
        glutDestroyWindow(glutGetWindow());
        glutMainLoopEvent();
        waitForEnter();
    }
    std::exit(status);
}

int runProgram(int argc, char** argv)
{
    useUnicodeArguments(&argc, &argv);
    setUpConsole();
    // Before the toolkit, which needs a display: --help and errors do not.
    const CommandLine commandLine = parseCommandLine(&argc, argv);
    if (commandLine.outcome != CommandLineOutcome::run) {
        const int status = reportCommandLine(commandLine);
        if (status != 0 && consoleClosesWithProgram())
            waitForEnter();
        return status;
    }
    Options options = commandLine.options;
    if (options.panel && !panelBuilt) {
        std::fputs("shaders: --panel: this build has no panel (it was built without Dear ImGui)\n", stderr);
        if (consoleClosesWithProgram())
            waitForEnter();
        return 2;
    }
    int startStatus = prepareTarget(options);
    if (startStatus == 0)
        startStatus = prepareRecording(options.record, options.video);
    if (startStatus != 0) {
        if (consoleClosesWithProgram())
            waitForEnter();
        return startStatus;
    }
    for (const std::string& stem : options.addedModes)
        addMode(stem);
    for (const GivenValue& given : options.values)
        giveUniformValue(given.name, given.value);
    for (const TextureOption& texture : options.textures)
        addTexture(texture.name, texture.file);
    // Before the toolkit, whose own message says less.
    explainMissingDisplay(argc, argv);
    openWindow(&argc, argv, options.width, options.height);
    endDisplayCheck();
    registerCallbacks();
    // A recording closed with the window is finished as at Esc.
    if (recording)
        glutSetOption(GLUT_ACTION_ON_WINDOW_CLOSE, GLUT_ACTION_GLUTMAINLOOP_RETURNS);
    if (!checkOpenGl20())
        endWithError(1);
    initRenderState();
    buildShaderPrograms();
    setupTextures();
    applyOptions(options);
    registerOptionedFrame(options);
    // With the panel, the split of the slide view is the panel's to move.
    if (options.panel) {
        startPanel(keyboard, commandLineNow);
        rememberStartingPicture();
    } else if (targetLoaded) {
        glutMouseFunc(targetMouse);
        glutMotionFunc(targetMotion);
    }
    printCommandLineAtExitIfAsked();
    // A console that is a pipe would otherwise see nothing until exit.
    std::fflush(stdout);
    // After the console's lines, so it is the last thing a terminal shows.
    explainMissingResources(argv[0]);
    glutMainLoop();
    endRun();
}
