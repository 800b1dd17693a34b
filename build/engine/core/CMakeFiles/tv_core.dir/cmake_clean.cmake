file(REMOVE_RECURSE
  "CMakeFiles/tv_core.dir/Component.cpp.o"
  "CMakeFiles/tv_core.dir/Component.cpp.o.d"
  "CMakeFiles/tv_core.dir/GameObject.cpp.o"
  "CMakeFiles/tv_core.dir/GameObject.cpp.o.d"
  "CMakeFiles/tv_core.dir/Random.cpp.o"
  "CMakeFiles/tv_core.dir/Random.cpp.o.d"
  "CMakeFiles/tv_core.dir/Runtime.cpp.o"
  "CMakeFiles/tv_core.dir/Runtime.cpp.o.d"
  "CMakeFiles/tv_core.dir/Scene.cpp.o"
  "CMakeFiles/tv_core.dir/Scene.cpp.o.d"
  "CMakeFiles/tv_core.dir/Templates.cpp.o"
  "CMakeFiles/tv_core.dir/Templates.cpp.o.d"
  "CMakeFiles/tv_core.dir/Time.cpp.o"
  "CMakeFiles/tv_core.dir/Time.cpp.o.d"
  "CMakeFiles/tv_core.dir/Transform.cpp.o"
  "CMakeFiles/tv_core.dir/Transform.cpp.o.d"
  "libtv_core.a"
  "libtv_core.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/tv_core.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
