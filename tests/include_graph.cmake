# The floors check (tools/include-graph): the tree passes it, and copies of the
# tree with an upward include, a folder without a floor and the like fail it.
find_program(PYTHON3 python3)
if(PYTHON3)
  add_test(NAME include_graph COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/include_graph/planted_test.sh ${PROJECT_SOURCE_DIR})
endif()
