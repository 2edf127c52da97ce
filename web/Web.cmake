# The page, built under emcmake: the game in WebAssembly and the static
# files that show it, gathered in site/ to be served as they are.

# The browser's console waits on promises (a pass's deadline, a key, a
# pause) with the game's loop unchanged: ASYNCIFY unwinds the game there.
# One file, wasm inlined, so that a page opened from disk loads it too.
set(FLIGHTSIM_PAGE_LINK
    -sASYNCIFY=1
    -sASYNCIFY_STACK_SIZE=65536
    -sMODULARIZE=1
    -sEXPORT_NAME=createFlightsim
    -sSINGLE_FILE=1
    -sALLOW_MEMORY_GROWTH=1
    -sENVIRONMENT=web,node
    -sEXPORTED_FUNCTIONS=_main,_malloc,_free
    -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString,stringToUTF8,lengthBytesUTF8,FS
    -sINVOKE_RUN=0)

add_executable(flightsim_page src/web/main.cpp)
target_link_libraries(flightsim_page PRIVATE flightsim_web flightsim_program flightsim_replay flightsim_recorder)
set_target_properties(flightsim_page PROPERTIES OUTPUT_NAME flightsim SUFFIX .js
                                                RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/site)
target_link_options(flightsim_page PRIVATE ${FLIGHTSIM_PAGE_LINK})

# The page's own files beside it.
file(GLOB page_files CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/web/site/*)
add_custom_target(flightsim_site ALL
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/site
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${page_files} ${CMAKE_BINARY_DIR}/site
  DEPENDS ${page_files}
  COMMENT "the page's files into site/")

# The byte-stream fixture replayed in WebAssembly under Node: the same
# runs must send the same bytes as the native build.
add_executable(flightsim_streams_wasm web/tests/streams_main.cpp
  tests/support/RecordedRun.cpp tests/support/FakeConsole.cpp)
target_include_directories(flightsim_streams_wasm PRIVATE tests)
target_link_libraries(flightsim_streams_wasm PRIVATE flightsim_program flightsim_terminal)
target_link_options(flightsim_streams_wasm PRIVATE -sNODERAWFS=1 -sENVIRONMENT=node
                    -sALLOW_MEMORY_GROWTH=1)
target_compile_definitions(flightsim_page PRIVATE FLIGHTSIM_VERSION="${PROJECT_VERSION}")
