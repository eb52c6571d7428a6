# Profile-guided optimisation for the release build. A build configured with QBX_PROFILE=generate
# writes, next to each object file, counts of which branches and calls the programs took; the same
# build directory configured again with QBX_PROFILE=use compiles with those counts, so the compiler
# lays out and inlines for the paths a report run takes. scripts/build-release.sh does both steps
# with a training run in between. Code the training never reached is optimised as usual.
set(QBX_PROFILE "" CACHE STRING "Profile-guided optimisation step: empty, generate or use")
set_property(CACHE QBX_PROFILE PROPERTY STRINGS "" generate use)

if(QBX_PROFILE STREQUAL "generate")
  # The programs count on several threads at once (page prefetch, compression, CSV reading).
  add_compile_options(-fprofile-generate -fprofile-update=atomic)
  add_link_options(-fprofile-generate)
elseif(QBX_PROFILE STREQUAL "use")
  # Files the training did not run (the host, the designer's helpers) have no counts: that is
  # expected, not worth a warning each. A file edited since the training compiles without its stale
  # counts, with a warning instead of an error, so the build folder stays usable while working.
  add_compile_options(-fprofile-use -fprofile-partial-training -Wno-missing-profile -Wno-error=coverage-mismatch)
elseif(NOT QBX_PROFILE STREQUAL "")
  message(FATAL_ERROR "QBX_PROFILE is '${QBX_PROFILE}': use an empty value, generate or use")
endif()

# Both steps link with link-time optimisation: with the counts, the compiler inlines the small
# functions the run calls across files (values, wide strings, component geometry), which took 3 to 9 %
# off the batch job; without counts it gained nothing measurable.
if(NOT QBX_PROFILE STREQUAL "")
  set(CMAKE_INTERPROCEDURAL_OPTIMIZATION ON)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    # Linked whole, GCC 12 reports libstdc++'s inlined string copies as copies of 2^64 - 1 bytes, the
    # -Wrestrict false alarm of cmake/Warnings.cmake in another form.
    add_link_options(-Wno-stringop-overflow)
  endif()
endif()
