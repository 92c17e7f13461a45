# Subsystem 6, the report framework: the core (Qt Core over the model) and its few widgets apart.
set(OVL_REPORTS_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/OVLBaseReportDataU.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OVLReportU.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OVLReportProgressBarU.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Common/OVLReportHelpersU.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Common/OVLCardFilterU.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Common/OVLSecondEquipmentFilterU.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Common/ReportRowsU.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Common/ReportUtilsU.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Common/ReportValueFormatterU.cpp
)
set(OVL_REPORTS_WIDGETS_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/OVLReportProgressBarFormU.cpp
)
