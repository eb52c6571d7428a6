# The programs allocate through mimalloc: a prepared report and its export make and free millions of
# small objects on three threads, and glibc's allocator took a sixth of the export's time (freeing on
# one thread what another allocated made them wait on each other). Sanitizer builds keep the
# sanitizer's own allocator; test suites use the system one.
option(QBX_MIMALLOC "Link the programs with the mimalloc allocator" ON)
if(QBX_MIMALLOC AND NOT QBX_SANITIZE AND NOT CMAKE_CXX_FLAGS MATCHES "-fsanitize")
  find_package(mimalloc REQUIRED)
  set(QBX_USE_MIMALLOC ON)
endif()

function(qbx_link_allocator target)
  if(QBX_USE_MIMALLOC)
    # Linked ahead of the C library, its malloc and free serve the whole process, Qt included.
    target_link_libraries(${target} PRIVATE mimalloc)
  endif()
endfunction()
