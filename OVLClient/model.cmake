set(OVL_MODEL_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/Classifiers/OVLModelRegistrationU.cpp
)
