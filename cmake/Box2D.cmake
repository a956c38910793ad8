# Box2D 2.4.1, built from Debian's source package with one patch of ours
# (platform/physics/box2d/pair-filter.patch): its broad phase pairs fixtures by their filter's
# category and mask bits and skips whole subtrees of categories a proxy never touches, so a crowd
# of balls that pass through each other is not paired ball against ball every step. Stock 2.4.1
# pairs first and asks the contact filter afterwards. The patch only leaves out pairs that the
# contact filter would refuse, in the order the tree gives the rest: every run stays the same.
#
# scripts/deps fetches the source package into TICLES_SOURCES_DIR; this file checks it against
# the checksums below, unpacks it once per build folder (again when the patch changes) and
# builds a static library, box2d::box2d, with the flags Debian builds it with.

set(TICLES_BOX2D_VERSION 2.4.1-3)
set(_b2_files  # file=SHA-256
  box2d_2.4.1-3.dsc=d9937a4737cc75489094d5dece12f44de3f880191ab56381899a47a1de9fad6d
  box2d_2.4.1.orig.tar.gz=d6b4650ff897ee1ead27cf77a5933ea197cbeef6705638dd181adc2e816b23c2
  box2d_2.4.1-3.debian.tar.xz=d4952667b01f6a24beced58df8d109413866605683f991b0908b050976af161d)

if(DEFINED ENV{TICLES_SOURCES_DIR})
  set(_b2_default "$ENV{TICLES_SOURCES_DIR}")
elseif(DEFINED ENV{XDG_CACHE_HOME} AND NOT "$ENV{XDG_CACHE_HOME}" STREQUAL "")
  set(_b2_default "$ENV{XDG_CACHE_HOME}/ticles-sources")
else()
  set(_b2_default "$ENV{HOME}/.cache/ticles-sources")
endif()
set(TICLES_SOURCES_DIR "${_b2_default}" CACHE PATH "Where scripts/deps keeps the source packages the build compiles")

set(_b2_patch "${CMAKE_CURRENT_SOURCE_DIR}/platform/physics/box2d/pair-filter.patch")
foreach(entry IN LISTS _b2_files)
  string(REGEX REPLACE "=.*" "" name "${entry}")
  string(REGEX REPLACE ".*=" "" want "${entry}")
  set(file "${TICLES_SOURCES_DIR}/${name}")
  if(NOT EXISTS "${file}")
    message(FATAL_ERROR "Box2D's source package is missing (${file}): run scripts/deps, which fetches it")
  endif()
  file(SHA256 "${file}" got)
  if(NOT got STREQUAL want)
    message(FATAL_ERROR "${file} is not Debian's box2d ${TICLES_BOX2D_VERSION} (its SHA-256 differs): delete it and run scripts/deps")
  endif()
endforeach()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${_b2_patch}")

file(SHA256 "${_b2_patch}" _b2_patch_hash)
string(SUBSTRING "${_b2_patch_hash}" 0 12 _b2_key)
set(_b2_src "${CMAKE_BINARY_DIR}/_deps/box2d-${TICLES_BOX2D_VERSION}-${_b2_key}")
if(NOT EXISTS "${_b2_src}/.patched")
  # Unpacked and patched beside its final place, which it takes only when whole.
  file(REMOVE_RECURSE "${_b2_src}" "${_b2_src}.tmp")
  file(MAKE_DIRECTORY "${CMAKE_BINARY_DIR}/_deps")
  execute_process(
    COMMAND dpkg-source --no-check -x "${TICLES_SOURCES_DIR}/box2d_${TICLES_BOX2D_VERSION}.dsc" "${_b2_src}.tmp"
    OUTPUT_QUIET ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "cannot unpack Box2D's source package (is dpkg-dev installed? scripts/deps installs it): ${err}")
  endif()
  execute_process(
    COMMAND patch -p1 --quiet --no-backup-if-mismatch -d "${_b2_src}.tmp" -i "${_b2_patch}"
    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${_b2_patch} does not apply to box2d ${TICLES_BOX2D_VERSION}: ${out}${err}")
  endif()
  file(REMOVE "${CMAKE_BINARY_DIR}/_deps/box2d_2.4.1.orig.tar.gz")  # dpkg-source leaves a copy beside it
  file(TOUCH "${_b2_src}.tmp/.patched")
  file(RENAME "${_b2_src}.tmp" "${_b2_src}")
endif()

# The unpacked tree is fixed by the checksums above, so its file list is too.
file(GLOB _b2_sources "${_b2_src}/src/*/*.cpp")
add_library(box2d STATIC ${_b2_sources})
add_library(box2d::box2d ALIAS box2d)
# Not SYSTEM: an -I folder is searched before every -isystem one, so these headers win over a
# stock copy beside another package's (the web build's prefix, /usr/include). They are clean
# under our warnings.
target_include_directories(box2d PUBLIC "${_b2_src}/include")
target_include_directories(box2d PRIVATE "${_b2_src}/src")
# As Debian builds it (-O2, no sanitizers, its warnings its own business) in every preset: the
# sanitizer presets check our code, as they did against Debian's library.
target_compile_options(box2d PRIVATE -O2 -w -fno-sanitize=all)
set_target_properties(box2d PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON
  POSITION_INDEPENDENT_CODE ON)
