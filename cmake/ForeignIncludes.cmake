# Run as a script (cmake -DROOT=DIR -DFOLDERS=a,b -P ForeignIncludes.cmake): fails, naming
# each line, when a source or header under ROOT/<folder> includes SDL, Box2D, the
# application or an engine backend. Those live in the system's include folder, which no
# include root can hide (<box2d/box2d.h>, <SDL2/SDL.h>), so the game's sources are read.
string(REPLACE "," ";" folders "${FOLDERS}")
set(found "")
foreach(folder ${folders})
  file(GLOB_RECURSE files "${ROOT}/${folder}/*.cpp" "${ROOT}/${folder}/*.h" "${ROOT}/${folder}/*.cxx")
  foreach(file ${files})
    file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](SDL|box2d|app/|engine/backend/)")
    foreach(line ${lines})
      string(APPEND found "${file}: ${line}\n")
    endforeach()
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "includes the game may not have:\n${found}")
endif()
