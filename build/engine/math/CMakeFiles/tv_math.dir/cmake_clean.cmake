file(REMOVE_RECURSE
  "CMakeFiles/tv_math.dir/Quaternion.cpp.o"
  "CMakeFiles/tv_math.dir/Quaternion.cpp.o.d"
  "libtv_math.a"
  "libtv_math.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/tv_math.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
