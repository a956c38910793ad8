# The browser build (scripts/web configures it with emcmake against its prefix of libraries).

# SDL2_image reads PNG with its bundled stb and writes it with miniz, but its package file
# still asks for libpng: a stand-in target satisfies the question.
add_library(PNG::PNG INTERFACE IMPORTED)
find_package(SDL2 2.26 CONFIG REQUIRED)
find_package(SDL2_ttf 2.20 CONFIG REQUIRED)
find_package(SDL2_image CONFIG REQUIRED)
# The static SDL libraries export only their "-static" targets.
foreach(lib SDL2 SDL2_ttf SDL2_image)
  if(NOT TARGET ${lib}::${lib} AND TARGET ${lib}::${lib}-static)
    add_library(${lib}::${lib} ALIAS ${lib}::${lib}-static)
  endif()
endforeach()

# Wasm SIMD (every current browser has it): the rasteriser's and the mixer's loops vectorise.
add_compile_options(-msimd128)

# Built without -fexceptions: a throw aborts the page. The game's only catches are the command
# line's (the page passes only valid options) and the preference writer's (its JSON writer
# replaces bad bytes instead of throwing). With -fexceptions every call that may throw goes
# through a JavaScript trampoline that resets the stack pointer as a throw passes, which frees
# the stack that the frame loop's simulated infinite loop keeps alive (app/WebMain.h); the
# wasm is also smaller and faster without them.

# The two JavaScript helpers SDL's own emscripten port would have pulled in: resuming the audio
# context on the first gesture, and calling C function pointers from JavaScript. Written to a
# file because CMake mangles the `$` in a command line.
set(TICLES_WEB_JS_FUNCS ${PROJECT_BINARY_DIR}/web-library-funcs.json)
file(WRITE ${TICLES_WEB_JS_FUNCS} "[\"$autoResumeAudioContext\",\"$dynCall\"]\n")
set(TICLES_WEB_LINK_OPTIONS
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${TICLES_WEB_JS_FUNCS}
    -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=134217728
    -sFORCE_FILESYSTEM=1
    -lidbfs.js
    "-sEXPORTED_FUNCTIONS=_main,_ticles_add_music,_ticles_state,_ticles_frame_costs"
    "-sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString,FS,IDBFS,addRunDependency,removeRunDependency"
    -sENVIRONMENT=web
    # ticles.js.symbols beside the build (not shipped): the names of what links, which the
    # browser test checks for encoders.
    --emit-symbol-map)
# TICLES_WEB_CHECKS=1 scripts/web: emscripten's run-time checks and function names in stacks.
if(TICLES_WEB_CHECKS)
  list(APPEND TICLES_WEB_LINK_OPTIONS -sASSERTIONS=1 --profiling-funcs)
endif()
