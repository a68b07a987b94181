# Link settings of the browser build's programs (see WebLibraries.cmake).

# Memory grows as the game needs it; SDL's audio resumes the page's audio context on
# the first touch or click, through functions that must be linked in by name.
set(VELKARO_WEB_LINK
  -sALLOW_MEMORY_GROWTH=1
  # (a file, since the names start with a dollar sign that the shell would expand)
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/library-functions.json")

if(VELKARO_WEB_TARGET STREQUAL "node")
  # The harness and the tests as node programs on the real file system (fonts, data
  # folders, dumps and screenshots where the native build keeps them).
  foreach(target velkaro velkaro_tests)
    if(TARGET ${target})
      target_link_options(${target} PRIVATE ${VELKARO_WEB_LINK} -sNODERAWFS=1 -sEXIT_RUNTIME=1)
    endif()
  endforeach()
  return()
endif()

# The fonts the text needs, packaged at the paths where the game opens them. A build
# that makes smaller fonts (a subset of the game's characters) passes its own list.
set(VELKARO_WEB_FONTS
  /usr/share/fonts/truetype/noto/NotoSans-Regular.ttf
  /usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc
  /usr/share/fonts/truetype/noto/NotoSansDevanagari-Regular.ttf
  CACHE STRING "font files packaged into the page's data file, each at its own path")
set(web_preload)
foreach(font ${VELKARO_WEB_FONTS})
  # SHELL: keeps the option and its value together (options are de-duplicated).
  list(APPEND web_preload "SHELL:--preload-file ${font}@${font}")
endforeach()

target_compile_definitions(velkaro PRIVATE VELKARO_BROWSER)
set_target_properties(velkaro PROPERTIES OUTPUT_NAME index SUFFIX ".html"
  LINK_DEPENDS "${CMAKE_SOURCE_DIR}/web/shell.html;${VELKARO_WEB_FONTS}")
target_link_options(velkaro PRIVATE ${VELKARO_WEB_LINK}
  -lidbfs.js
  "-sEXPORTED_FUNCTIONS=['_main','_velkaro_dump','_velkaro_page_point','_velkaro_control']"
  "-sEXPORTED_RUNTIME_METHODS=['ccall','cwrap','UTF8ToString']"
  -sMINIFY_HTML=0
  "SHELL:--shell-file ${CMAKE_SOURCE_DIR}/web/shell.html"
  ${web_preload})
