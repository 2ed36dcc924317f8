# The include check against small trees of its own: a tree that keeps the
# plan passes, and each way of breaking it fails, saying which include.
#   cmake -DCHECK=tools/includeDirections.cmake -DOUT=<scratch dir> -P tests/includeDirectionsTest.cmake

set(failures "")

# Writes `files` (path, then its include lines joined by "|", in pairs) under
# a fresh tree named `name`, runs the check on it and compares the outcome.
function(checkTree name expectPass expectText)
  set(root "${OUT}/${name}")
  file(REMOVE_RECURSE "${root}")
  set(pairs ${ARGN})
  list(LENGTH pairs count)
  math(EXPR last "${count} - 1")
  foreach(i RANGE 0 ${last} 2)
    math(EXPR j "${i} + 1")
    list(GET pairs ${i} path)
    list(GET pairs ${j} includes)
    set(text "")
    if(NOT includes STREQUAL "-")
      string(REPLACE "|" ";" headers "${includes}")
      foreach(header IN LISTS headers)
        string(APPEND text "#include \"${header}\"\n")
      endforeach()
    endif()
    file(WRITE "${root}/${path}" "${text}")
  endforeach()
  execute_process(COMMAND "${CMAKE_COMMAND}" -DROOT=${root} -P "${CHECK}"
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(said "${out}${err}")
  if(expectPass AND NOT status EQUAL 0)
    set(failures "${failures}\n${name}: should pass, but the check said:\n${said}" PARENT_SCOPE)
  elseif(NOT expectPass AND status EQUAL 0)
    set(failures "${failures}\n${name}: should fail, but the check passed:\n${said}" PARENT_SCOPE)
  elseif(NOT said MATCHES "${expectText}")
    set(failures "${failures}\n${name}: expected '${expectText}' in:\n${said}" PARENT_SCOPE)
  endif()
endfunction()

# The shell over the command line, both over the rooms below; a bare name
# found beside the includer, and one among the systems' headers; tests and
# build trees stand outside.
set(goodHouse
  app/main.cpp "app/startup.h|cli/options.h|gfx/shadingModes.h"
  app/startup.h "-"
  cli/options.h "ui/overlay.h|live/watch.h|localHelp.h"
  cli/localHelp.h "-"
  live/watch.h "ui/problems.h|gfx/reload.h|pathSeparator.h"
  ui/overlay.h "ui/problems.h|view/windowSize.h"
  ui/problems.h "gfx/reload.h"
  gfx/shadingModes.h "view/camera.h|images/fileRead.h"
  gfx/reload.h "-"
  view/camera.h "-"
  view/windowSize.h "-"
  images/fileRead.h "platform/files.h"
  platform/files.h "-"
  platform/posix/pathSeparator.h "-"
  tests/anyTest.cpp "app/startup.h"
  out/CMakeCache.txt "-"
  out/CMakeFiles/CompilerId.cpp "-"
)
checkTree(goodHouse TRUE "app -> cli gfx\n  cli -> ui live\n" ${goodHouse})

checkTree(includeUp FALSE "gfx/reload.h: #include \"app/startup.h\" goes up, from gfx/ to app/"
  ${goodHouse} gfx/reload.h "app/startup.h")
checkTree(systemHeaderFromAbove FALSE "platform/files.h: #include \"ui/problems.h\" goes up"
  ${goodHouse} platform/files.h "ui/problems.h")
checkTree(circleOnOneFloor FALSE "ui/ -> live/ closes a circle: ui/problems.h: #include \"live/watch.h\""
  ${goodHouse} ui/problems.h "gfx/reload.h|live/watch.h")
checkTree(circleOnTheTopFloor FALSE "cli/ -> app/ closes a circle"
  ${goodHouse} cli/localHelp.h "app/startup.h")
checkTree(roomOnNoFloor FALSE "target/ holds code but is on no floor"
  ${goodHouse} target/score.cpp "gfx/reload.h")
checkTree(includeOfNoRoom FALSE "ui/overlay.h: #include \"tests/helpers.h\" is in no folder of the program"
  ${goodHouse} ui/overlay.h "tests/helpers.h")

if(failures)
  message(FATAL_ERROR "${failures}")
endif()
