# 64-bit Windows, which the end-to-end tests run under wine64 where 32-bit programs cannot run
# (package g++-mingw-w64-x86-64).
set(CMAKE_SYSTEM_PROCESSOR x86_64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw.cmake)
