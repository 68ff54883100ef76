# The vector roads of the column loops (src/engine/cpu_road.h): a kernel's name_avx2.cpp
# and name_avx512.cpp are compiled for those instructions, every other file for any
# x86-64 processor, and the road is chosen at run time.
option(TEPLO_AVX512 "Build the AVX-512 roads, taken where the processor has them" ON)

# The sources of the directory dir into var, each vector road's with its flags; a build
# without the AVX-512 roads leaves their files out (for comparisons on a processor that
# has both).
function(teplo_road_sources var dir)
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  set(avx2 ${sources})
  list(FILTER avx2 INCLUDE REGEX "_avx2\\.cpp$")
  set(avx512 ${sources})
  list(FILTER avx512 INCLUDE REGEX "_avx512\\.cpp$")
  if(avx2)
    set_source_files_properties(${avx2} PROPERTIES COMPILE_OPTIONS "-mavx2;-mfma")
  endif()
  if(avx512)
    if(TEPLO_AVX512)
      set_source_files_properties(${avx512} PROPERTIES COMPILE_OPTIONS "-mavx512f")
    else()
      list(REMOVE_ITEM sources ${avx512})
    endif()
  endif()
  set(${var} ${sources} PARENT_SCOPE)
endfunction()
