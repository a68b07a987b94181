# The code's layers, one library target each, each with an include root of its own: a
# folder in the build tree holding links to the layer's own source folders only, so a
# source sees the headers of its layer and of the layers it links, and no others (an
# include of any other header does not compile). Inside the engine:
#
#     core (core, routine, scene)  <-  physics, audio, render
#     core  <-  prefs;  render, prefs  <-  input  <-  ui  <-  platform
#         <-  backends (headless, sdl, web, curl)
#
# The preferences and the player's input (pointer, keys, their bindings, typed text) sit
# below the interface toolkit, which reads them; the platform services above it build on
# both (the stand-in advert is an interface, the platform's events feed the input).
# The game (its component folders and content) links the engine's layers but not the
# backends, SDL or Box2D; the application links the game and the backends.
# tests/layering/ and the Layering.* tests below check each forbidden direction.

# velkaro_include_root(TARGET FOLDER...): links src/FOLDER into TARGET's include root as
# FOLDER (so "engine/core/Log.h" or "game/GameS.h" name the same files as in src/).
function(velkaro_include_root target)
  set(root "${CMAKE_BINARY_DIR}/include/${target}")
  foreach(folder ${ARGN})
    get_filename_component(parent "${root}/${folder}" DIRECTORY)
    file(MAKE_DIRECTORY "${parent}")
    file(CREATE_LINK "${CMAKE_SOURCE_DIR}/src/${folder}" "${root}/${folder}" SYMBOLIC)
  endforeach()
  target_include_directories(${target} PUBLIC "${root}")
endfunction()

# velkaro_layer(TARGET FOLDERS f... [EXCLUDE regex...] [PUBLIC t...] [PRIVATE t...]):
# a static library of every source under src/f, with its include root.
function(velkaro_layer target)
  cmake_parse_arguments(L "" "" "FOLDERS;EXCLUDE;PUBLIC;PRIVATE" ${ARGN})
  set(sources "")
  foreach(folder ${L_FOLDERS})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/src/${folder}/*.cpp")
    list(APPEND sources ${found})
  endforeach()
  foreach(regex ${L_EXCLUDE})
    list(FILTER sources EXCLUDE REGEX "${regex}")
  endforeach()
  add_library(${target} STATIC ${sources})
  velkaro_include_root(${target} ${L_FOLDERS})
  target_link_libraries(${target} PUBLIC ${L_PUBLIC} PRIVATE ${L_PRIVATE})
endfunction()

velkaro_layer(velkaro_engine_core FOLDERS engine/core engine/routine engine/scene
  PUBLIC nlohmann_json::nlohmann_json)
velkaro_layer(velkaro_engine_physics FOLDERS engine/physics
  PUBLIC velkaro_engine_core PRIVATE box2d::box2d)
velkaro_layer(velkaro_engine_audio FOLDERS engine/audio PUBLIC velkaro_engine_core)
velkaro_layer(velkaro_engine_render FOLDERS engine/render PUBLIC velkaro_engine_core)
velkaro_layer(velkaro_engine_prefs FOLDERS engine/prefs PUBLIC velkaro_engine_core)
velkaro_layer(velkaro_engine_input FOLDERS engine/input
  PUBLIC velkaro_engine_render velkaro_engine_prefs)
velkaro_layer(velkaro_engine_ui FOLDERS engine/ui PUBLIC velkaro_engine_input)
velkaro_layer(velkaro_engine_platform FOLDERS engine/platform PUBLIC velkaro_engine_ui)

velkaro_layer(velkaro_backend_headless FOLDERS engine/backend/headless
  PUBLIC velkaro_engine_platform velkaro_engine_audio)
velkaro_layer(velkaro_backend_web FOLDERS engine/backend/web PUBLIC velkaro_engine_platform)
velkaro_layer(velkaro_backend_sdl FOLDERS engine/backend/sdl
  PUBLIC velkaro_engine_platform velkaro_engine_audio
  PRIVATE SDL2::SDL2 SDL2_ttf::SDL2_ttf ${VELKARO_PNG_LIBRARY}
    ${CMAKE_DL_LIBS})
# The SDL backend draws into the browser's page too, and reaches the page's services
# through the platform's HostPage, which the web backend supplies there: a link-time
# supply only, so that the SDL backend's sources do not see the web backend's headers.
target_link_libraries(velkaro_backend_sdl INTERFACE "$<LINK_ONLY:velkaro_backend_web>")
set(VELKARO_BACKENDS velkaro_backend_headless velkaro_backend_web velkaro_backend_sdl)
# The desktop's HTTP transport is libcurl (Debian's libcurl4-openssl-dev); the browser
# build speaks through fetch and leaves it out.
if(NOT EMSCRIPTEN)
  find_package(CURL REQUIRED)
  # libcurl's headers only: the transport opens the library itself at the first request
  # (a game that stays offline never loads it).
  velkaro_layer(velkaro_backend_curl FOLDERS engine/backend/curl
    PUBLIC velkaro_engine_platform PRIVATE ${CMAKE_DL_LIBS})
  target_include_directories(velkaro_backend_curl PRIVATE
    $<TARGET_PROPERTY:CURL::libcurl,INTERFACE_INCLUDE_DIRECTORIES>)
  list(APPEND VELKARO_BACKENDS velkaro_backend_curl)
  # The HTTP client's default transport (DefaultHttpTransport) is the curl backend's: a
  # link-time supply only, so nothing above the platform layer sees the backend's headers.
  target_link_libraries(velkaro_engine_platform INTERFACE "$<LINK_ONLY:velkaro_backend_curl>")
endif()

# What the game may link: the engine without its backends.
add_library(velkaro_engine INTERFACE)
target_link_libraries(velkaro_engine INTERFACE velkaro_engine_core velkaro_engine_physics
  velkaro_engine_audio velkaro_engine_render velkaro_engine_prefs velkaro_engine_input
  velkaro_engine_ui velkaro_engine_platform)
add_library(velkaro_backends INTERFACE)
target_link_libraries(velkaro_backends INTERFACE ${VELKARO_BACKENDS})

# The game's components and its content (templates, meshes, sounds, interface).
velkaro_layer(velkaro_game FOLDERS game player projectiles enemies boss audio ui util content
  PUBLIC velkaro_engine)

# main() is kept apart from the rest of the application (options, harness, loop),
# so that tests can run the harness in-process.
velkaro_layer(velkaro_app FOLDERS app EXCLUDE "/src/app/main\\.cpp$"
  PUBLIC velkaro_game velkaro_backends
  # The application makes the SDL backend's window and renderer; some of the backend's
  # headers include SDL's own.
  PRIVATE SDL2::SDL2)

set(VELKARO_LAYER_TARGETS velkaro_engine_core velkaro_engine_physics velkaro_engine_audio
  velkaro_engine_render velkaro_engine_prefs velkaro_engine_input velkaro_engine_ui
  velkaro_engine_platform ${VELKARO_BACKENDS} velkaro_game velkaro_app)

# velkaro_layering_probes(): one CTest per forbidden direction. The probe source includes
# one header and is compiled with a layer's include paths: a header of a layer it must not
# see must fail to compile, and the layer's own header (the control) must compile, so that
# a failure is the layering's and not the probe's.
function(velkaro_layering_probes)
  set(probe "${CMAKE_SOURCE_DIR}/tests/layering/IncludeProbe.cxx")
  # TARGET | the control it sees | the headers it must not see
  set(table
    "velkaro_engine_core|engine/scene/Scene.h|engine/physics/PhysicsWorld.h,engine/audio/AudioSystem.h,engine/render/Camera.h,engine/ui/Canvas.h,engine/input/Input.h,engine/backend/headless/HeadlessPlatform.h"
    "velkaro_engine_physics|engine/physics/PhysicsWorld.h|engine/audio/AudioSystem.h,engine/render/Camera.h,engine/input/Input.h,engine/backend/headless/HeadlessPlatform.h"
    "velkaro_engine_audio|engine/audio/HeadlessAudio.h|engine/physics/PhysicsWorld.h,engine/render/Camera.h,engine/input/Input.h,engine/backend/headless/HeadlessPlatform.h,engine/backend/sdl/SdlAudio.h"
    "velkaro_engine_render|engine/render/Camera.h|engine/physics/PhysicsWorld.h,engine/audio/AudioSystem.h,engine/ui/Canvas.h,engine/input/Input.h,engine/backend/sdl/SdlRenderer.h"
    "velkaro_engine_prefs|engine/prefs/PreferenceStore.h|engine/render/Camera.h,engine/input/KeyBindings.h,engine/ui/Canvas.h,engine/platform/AppLifecycle.h"
    "velkaro_engine_input|engine/input/KeyBindings.h|engine/physics/PhysicsWorld.h,engine/audio/AudioSystem.h,engine/ui/Canvas.h,engine/platform/AppLifecycle.h,engine/platform/AdService.h"
    "velkaro_engine_ui|engine/ui/Canvas.h|engine/physics/PhysicsWorld.h,engine/audio/AudioSystem.h,engine/platform/AdService.h,engine/platform/PlatformEvent.h,engine/backend/headless/HeadlessPlatform.h"
    "velkaro_engine_platform|engine/platform/AdService.h|engine/physics/PhysicsWorld.h,engine/audio/AudioSystem.h,engine/backend/headless/HeadlessPlatform.h,engine/backend/sdl/SdlPlatform.h"
    "velkaro_backend_headless|engine/backend/headless/HeadlessPlatform.h|engine/backend/sdl/SdlPlatform.h,engine/backend/web/WebPage.h"
    "velkaro_backend_web|engine/backend/web/WebPage.h|engine/backend/sdl/SdlPlatform.h,engine/backend/headless/HeadlessPlatform.h"
    "velkaro_backend_sdl|engine/backend/sdl/SdlPlatform.h|engine/backend/web/WebPage.h,engine/backend/headless/HeadlessPlatform.h,game/GameS.h,app/Options.h"
    "velkaro_game|game/GameS.h|app/Options.h,<SDL.h>,engine/backend/sdl/SdlPlatform.h,engine/backend/headless/HeadlessPlatform.h,engine/backend/web/WebPage.h,server/Service.h"
    "velkaro_app|engine/backend/sdl/SdlPlatform.h|server/Service.h")
  foreach(row ${table})
    string(REPLACE "|" ";" fields "${row}")
    list(GET fields 0 target)
    list(GET fields 1 control)
    list(GET fields 2 forbidden)
    string(REPLACE "," ";" forbidden "${forbidden}")
    set(headers ${control})
    list(APPEND headers ${forbidden})
    foreach(header ${headers})
      string(REGEX REPLACE "[<>]" "" shown "${header}")
      string(REGEX REPLACE "[/.]" "_" shown "${shown}")
      set(name "Layering.${target}_sees_${shown}")
      if(NOT header MATCHES "^<")
        set(header "\"${header}\"")
      endif()
      add_test(NAME ${name}
        COMMAND ${CMAKE_CXX_COMPILER} -std=c++20 -fsyntax-only "-DPROBE_HEADER=${header}"
          "-I$<JOIN:$<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>,;-I>"
          -x c++ ${probe}
        COMMAND_EXPAND_LISTS)
      if(NOT header STREQUAL "\"${control}\"")
        set_tests_properties(${name} PROPERTIES WILL_FAIL TRUE)
      endif()
    endforeach()
  endforeach()
endfunction()

# The game's sources include neither SDL, Box2D, the application nor a backend, also by
# the system's include folder (cmake/ForeignIncludes.cmake); the scan finds such a line in
# its own example.
function(velkaro_foreign_include_scan)
  set(script "${CMAKE_SOURCE_DIR}/cmake/ForeignIncludes.cmake")
  add_test(NAME Layering.GameSourcesIncludeNoSdlBox2dAppOrBackend
    COMMAND ${CMAKE_COMMAND} -DROOT=${CMAKE_SOURCE_DIR}/src
      -DFOLDERS=game,player,projectiles,enemies,boss,audio,ui,util,content -P ${script})
  add_test(NAME Layering.TheScanFindsAnIncludeOfBox2d
    COMMAND ${CMAKE_COMMAND} -DROOT=${CMAKE_SOURCE_DIR}/tests/layering -DFOLDERS=foreign
      -P ${script})
  set_tests_properties(Layering.TheScanFindsAnIncludeOfBox2d PROPERTIES WILL_FAIL TRUE)
endfunction()
