# The programs of the browser build (see WebLibraries.cmake), from one set of objects:
#   velkaro        the page: index.html, index.js, index.wasm, index.data (the fonts)
#   velkaro_node   the headless harness for node (velkaro-node.js)
#   velkaro_tests  the test suite for node
# The node programs read and write the real file system (fonts, data folders, dumps
# and screenshots where the native build has them).

# Memory grows as the game needs it; SDL's audio resumes the page's audio context on
# the first touch or click, through functions that must be linked in by name
# (a file, since the names start with a dollar sign that the shell would expand).
set(VELKARO_WEB_LINK
  -sALLOW_MEMORY_GROWTH=1
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/library-functions.json")

# Size: what a phone downloads. The code that runs once (the application and harness, the
# content's builders) is optimised for size; the engine and the game's components, which
# run for every object, pixel or sample of every frame, keep the build's speed
# optimisation (with them at -Os a frame of play cost about 40 % more CPU). The link
# optimises for size too (binaryen's wasm-opt, Debian's).
foreach(target IN LISTS VELKARO_LAYER_TARGETS)
  get_target_property(layer_sources ${target} SOURCES)
  foreach(source IN LISTS layer_sources)
    if(source MATCHES "/src/(app|content)/" AND NOT source MATCHES "/src/content/audio/")
      list(APPEND web_size_sources "${source}")
    endif()
  endforeach()
endforeach()
set_source_files_properties(${web_size_sources} PROPERTIES COMPILE_OPTIONS -Os)
set(VELKARO_NODE_LINK ${VELKARO_WEB_LINK} -sNODERAWFS=1 -sEXIT_RUNTIME=1)

add_executable(velkaro_node src/app/main.cpp)
target_link_libraries(velkaro_node PRIVATE velkaro_app)
set_target_properties(velkaro_node PROPERTIES OUTPUT_NAME velkaro-node)
target_link_options(velkaro_node PRIVATE ${VELKARO_NODE_LINK})
if(TARGET velkaro_tests)
  target_link_options(velkaro_tests PRIVATE ${VELKARO_NODE_LINK})
endif()

# The fonts go into the page's data file. With the subset step (VELKARO_FONT_SUBSET, the
# plan run under node) the subset fonts go into /fonts, where the game looks first (the
# folder "fonts" beside the program, which is / in the page); without it, the full fonts
# at the paths where the game finds them last.
if(VELKARO_FONT_SUBSET)
  target_link_options(velkaro_font_plan PRIVATE ${VELKARO_NODE_LINK})
  set(web_preload "SHELL:--preload-file ${VELKARO_FONT_DIR}@/fonts"
    "SHELL:--exclude-file *.txt" "SHELL:--exclude-file *.tsv" "SHELL:--exclude-file *.stamp"
    "SHELL:--exclude-file *.new")
  set(web_font_depends "${VELKARO_FONT_DIR}/subset.stamp")
else()
  set(web_preload)
  set(web_font_depends)
  foreach(font
      /usr/share/fonts/truetype/noto/NotoSans-Regular.ttf
      /usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc
      /usr/share/fonts/truetype/noto/NotoSansDevanagari-Regular.ttf)
    # SHELL: keeps the option and its value together (options are de-duplicated).
    list(APPEND web_preload "SHELL:--preload-file ${font}@${font}")
    list(APPEND web_font_depends "${font}")
  endforeach()
endif()

target_compile_definitions(velkaro PRIVATE VELKARO_BROWSER)
set_target_properties(velkaro PROPERTIES OUTPUT_NAME index SUFFIX ".html"
  LINK_DEPENDS "${CMAKE_SOURCE_DIR}/web/shell.html;${CMAKE_SOURCE_DIR}/web/page-library.js;${web_font_depends}")
target_link_options(velkaro PRIVATE ${VELKARO_WEB_LINK}
  -Os -sENVIRONMENT=web -sMALLOC=emmalloc
  "SHELL:--js-library ${CMAKE_SOURCE_DIR}/web/page-library.js"
  -lidbfs.js
  "-sEXPORTED_FUNCTIONS=['_main','_velkaro_dump','_velkaro_page_point','_velkaro_control']"
  "-sEXPORTED_RUNTIME_METHODS=['ccall','cwrap','UTF8ToString']"
  -sMINIFY_HTML=0
  "SHELL:--shell-file ${CMAKE_SOURCE_DIR}/web/shell.html"
  ${web_preload})
