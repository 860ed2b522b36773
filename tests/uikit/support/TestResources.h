// Resource ids of the toolkit tests' own resources (UikitTest.rc).
#pragma once

// These stay plain macros because a resource script can use #define values but not C++ constants.
#define IDB_TEST_PATTERN      900
#define IDB_TEST_WIDE         901
#define IDB_TEST_STRIP        902
#define IDR_TEST_TOOLBAR      950
#define ID_TEST_ADD           951
#define ID_TEST_WHOLE         952
#define ID_TEST_TIP_ONLY      953
#define ID_TEST_LINES         954
#define IDR_TEST_MENU         970
#define ID_TEST_MENU_FIRST    971
#define ID_TEST_MENU_SECOND   972
#define IDD_TEST_BOLD         980
#define IDC_TEST_LABEL1       981
#define IDC_TEST_LABEL2       982
// CTestPopup hands this id to the popup base; when Create fails, Open deletes the popup and
// returns null.
#define IDD_TEST_POPUP        990
