# Cross-builds for 64-bit ARM Linux with Debian's cross compiler, against the arm64 libraries
# that dpkg's multi-arch puts in /usr/lib/aarch64-linux-gnu; the programs run under QEMU.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

# The loader and libraries are the multi-arch ones under /. The cross toolchain's own root,
# /usr/aarch64-linux-gnu, would pair its loader with the multi-arch libc, and threads hang.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -L /)

# The arm64 .pc files, without pkgconf:arm64 for its aarch64-linux-gnu-pkg-config wrapper.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig)
