# The browser build (emscripten): the libraries come from the prefix that scripts/web
# builds from Debian's source packages (CMAKE_PREFIX_PATH).
#
# Exceptions everywhere: a damaged preference file is reported, not fatal to the page.
# WebAssembly's own exception handling (every current browser and node have it): a
# call that may throw costs no trip through JavaScript, unlike emscripten's older
# model, whose wrappers around such calls also made a larger module.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)
# WebAssembly SIMD: the rasteriser's and the scaler's vector code becomes wasm SIMD
# (every current phone browser has it). The game's code only: the libraries keep the
# flags of their cached build.
add_compile_options(-msimd128)
# Its libc++ has coroutines only as std::experimental (see engine/routine/Coroutine.h),
# which this clang accepts with a warning of their coming removal.
add_compile_options(-Wno-deprecated-experimental-coroutine)

# HarfBuzz's installed configuration names Threads::Threads without looking for it.
find_package(Threads)
# SDL_image reads and writes PNG with its built-in decoder and encoder here, but its
# installed configuration asks for libpng all the same; an empty target answers it.
if(NOT TARGET PNG::PNG)
  add_library(PNG::PNG INTERFACE IMPORTED)
endif()
# The static SDL_ttf, SDL_mixer and SDL_image configurations define only their
# "-static" targets; the game links the plain names.
foreach(lib SDL2_ttf SDL2_mixer SDL2_image)
  find_package(${lib} CONFIG REQUIRED)
  if(TARGET ${lib}::${lib}-static AND NOT TARGET ${lib}::${lib})
    add_library(${lib}::${lib} INTERFACE IMPORTED)
    set_target_properties(${lib}::${lib} PROPERTIES INTERFACE_LINK_LIBRARIES ${lib}::${lib}-static)
  endif()
endforeach()
