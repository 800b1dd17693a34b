file(REMOVE_RECURSE
  "CMakeFiles/tv_log.dir/Log.cpp.o"
  "CMakeFiles/tv_log.dir/Log.cpp.o.d"
  "libtv_log.a"
  "libtv_log.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/tv_log.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
