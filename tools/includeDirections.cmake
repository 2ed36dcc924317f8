# Reads every #include "..." in the program's folders and checks that the
# includes run one way: a folder includes folders on the floors below its
# own, or beside it on its own floor as long as no circle forms; never one
# above. Prints the directions it found, then fails on a folder that includes
# one above it, on a circle, and on a folder of code that is on no floor.
#   cmake -DROOT=<project root> -P tools/includeDirections.cmake

# The plan, top floor first. A new folder of code takes its place here.
set(floors
  "app cli"               # the shell, and the command line put into effect
  "ui live capture panel" # over the scene, watching files, pictures written out, the panel of controls
  "gfx view"              # OpenGL objects and state; the camera and the mouse
  "images mesh knobs platform"  # no OpenGL: files, shapes, a learner's values, what differs between systems
)
cmake_minimum_required(VERSION 3.20)

# Folders that stand outside the house and may include any of it.
set(outside tests bench tools examples cmake docs)

if(NOT ROOT)
  message(FATAL_ERROR "give the project root: -DROOT=<dir>")
endif()

set(rooms "")
set(floor 0)
foreach(line IN LISTS floors)
  string(REPLACE " " ";" names "${line}")
  foreach(name IN LISTS names)
    set(floorOf_${name} ${floor})
    list(APPEND rooms ${name})
  endforeach()
  math(EXPR floor "${floor} + 1")
endforeach()

set(problems "")

# Every folder of code at the top: on a floor, outside, or a problem.
file(GLOB children LIST_DIRECTORIES true RELATIVE "${ROOT}" "${ROOT}/*")
foreach(child IN LISTS children)
  # Hidden folders and build trees hold no code of ours.
  if(NOT IS_DIRECTORY "${ROOT}/${child}" OR child MATCHES "^(\\.|build)" OR child IN_LIST outside
     OR EXISTS "${ROOT}/${child}/CMakeCache.txt")
    continue()
  endif()
  file(GLOB_RECURSE code RELATIVE "${ROOT}" "${ROOT}/${child}/*.h" "${ROOT}/${child}/*.cpp")
  if(code AND NOT child IN_LIST rooms)
    list(APPEND problems "${child}/ holds code but is on no floor: give it one in tools/includeDirections.cmake")
  endif()
endforeach()

# The room a quoted include lands in: its first folder, or for a bare name
# the includer's own folder or the system's headers under platform/.
function(roomOfInclude includer header result)
  if(header MATCHES "^([^/]+)/")
    set(${result} "${CMAKE_MATCH_1}" PARENT_SCOPE)
    return()
  endif()
  get_filename_component(includerDir "${ROOT}/${includer}" DIRECTORY)
  file(GLOB systemHeaders "${ROOT}/platform/*/${header}")
  if(EXISTS "${includerDir}/${header}")
    string(REGEX MATCH "^[^/]+" own "${includer}")
    set(${result} "${own}" PARENT_SCOPE)
  elseif(systemHeaders)
    set(${result} platform PARENT_SCOPE)
  else()
    set(${result} "" PARENT_SCOPE)
  endif()
endfunction()

set(edges "")
foreach(room IN LISTS rooms)
  file(GLOB_RECURSE code RELATIVE "${ROOT}" "${ROOT}/${room}/*.h" "${ROOT}/${room}/*.cpp")
  list(SORT code)
  foreach(file IN LISTS code)
    file(STRINGS "${ROOT}/${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(include IN LISTS includes)
      string(REGEX REPLACE "^[^\"]*\"([^\"]+)\".*$" "\\1" header "${include}")
      roomOfInclude("${file}" "${header}" target)
      if(target STREQUAL room)
        continue()
      endif()
      if(NOT target IN_LIST rooms)
        list(APPEND problems "${file}: #include \"${header}\" is in no folder of the program")
        continue()
      endif()
      if(floorOf_${target} LESS floorOf_${room})
        list(APPEND problems "${file}: #include \"${header}\" goes up, from ${room}/ to ${target}/")
      endif()
      if(NOT DEFINED example_${room}_${target})
        set(example_${room}_${target} "${file}: #include \"${header}\"")
        list(APPEND edges "${room}>${target}")
        list(APPEND targets_${room} ${target})
      endif()
    endforeach()
  endforeach()
endforeach()

message("Include directions (folder -> the folders it includes):")
foreach(room IN LISTS rooms)
  set(line "")
  foreach(target IN LISTS rooms)
    if(DEFINED example_${room}_${target})
      string(APPEND line " ${target}")
    endif()
  endforeach()
  if(line STREQUAL "")
    set(line " (none)")
  endif()
  message("  ${room} ->${line}")
endforeach()

# An include lies on a circle when the folder it reaches leads back, through
# includes of its own, to the folder that made it.
function(reaches from to result)
  set(seen ${from})
  set(queue ${from})
  while(queue)
    list(POP_FRONT queue room)
    foreach(target IN LISTS targets_${room})
      if(target STREQUAL to)
        set(${result} TRUE PARENT_SCOPE)
        return()
      endif()
      if(NOT target IN_LIST seen)
        list(APPEND seen ${target})
        list(APPEND queue ${target})
      endif()
    endforeach()
  endwhile()
  set(${result} FALSE PARENT_SCOPE)
endfunction()

foreach(edge IN LISTS edges)
  string(REPLACE ">" ";" ends "${edge}")
  list(GET ends 0 room)
  list(GET ends 1 target)
  reaches(${target} ${room} back)
  if(back)
    list(APPEND problems "${room}/ -> ${target}/ closes a circle: ${example_${room}_${target}}")
  endif()
endforeach()

if(problems)
  list(JOIN problems "\n  " text)
  message(FATAL_ERROR "Includes that break the plan:\n  ${text}")
endif()
message("No folder includes one above it, and no includes run in a circle.")
