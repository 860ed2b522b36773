// Resource ids of the program (Tarnwick.rc) and the command ids its windows share.
#pragma once

// Document template: frame menu, icon, tool bar and template string.
#define IDR_MAINFRAME               128

// Main tool bar images (42 x 42, mask colour 0xC0C0C0).
#define IDB_MAINTOOLBAR             149
#define IDB_MAINTOOLBAR_DISABLED    150
#define IDB_MAINTOOLBAR_HOT         151

// Tray icons: the idle icon and the animation frames, in the order the animation shows them.
#define IDI_TRAY_IDLE               135
#define IDI_TRAY_ANIM1              130
#define IDI_TRAY_ANIM2              131
#define IDI_TRAY_ANIM3              162
#define IDI_TRAY_ANIM4              133
#define IDI_TRAY_ANIM5              134
#define IDI_TRAY_ANIM6              136
#define IDI_TRAY_ANIM7              137
#define IDI_TRAY_ANIM8              9015
#define IDI_TRAY_ANIM9              9016
#define IDI_TRAY_ANIM10             9017

// Hand cursor over the web-address item of the menu bar.
#define IDC_HAND_LINK               2005

// Status-bar panes (their strings give the first texts and widths).
#define ID_INDICATOR_DOWNLOADS      104
#define ID_INDICATOR_DIALUP         106

// Strings.
#define IDS_DIALUP_DIALING          61204
#define IDS_DIALUP_HANGING_UP       61205
#define IDS_STATUS_COUNTS           61210
#define IDS_ALREADY_RUNNING         61211
#define IDS_DEFAULT_EXTENSIONS      61318
#define IDS_MAIN_BAR_TITLE          61359
#define IDS_SCHEDULER_EXIT_QUESTION 61388

// Commands.
#define ID_NEW_DOWNLOAD             1070
#define ID_OPTIONS                  32771
#define ID_OPEN_LIST                32777
#define ID_SAVE_LIST                32778
#define ID_TRAFFIC_BAR              32785
#define ID_DIALUP_HANGUP            32791
#define ID_TRAFFIC_MODE_POPUP       32793
#define ID_TRAY_RESTORE             32819
#define ID_TRAY_EXIT                32820
#define ID_SITE_MANAGER             32821
#define ID_HELP_CONTENTS            32824
#define ID_TRAFFIC_FAST             32833
#define ID_TRAFFIC_SLOW             32834
#define ID_TRAFFIC_MEDIUM           32835
#define ID_AUTO_DIAL                32839
#define ID_EXPORT_LIST              32857
#define ID_IMPORT_LIST              32858
#define ID_CONFIGURE_TRAFFIC_MODES  32862
#define ID_TRAFFIC_STOPPED          32863
#define ID_TURN_OFF_POPUP           32896
#define ID_WEB_ADDRESS              32899
#define ID_SCHEDULER_ON             32907
#define ID_SYSTEM_INFO              32908
#define ID_SHOW_BASKET              32934
#define ID_BASKET_OPTIONS           32937
#define ID_CATEGORY_FOLDER_FIRST    34000
#define ID_CATEGORY_FOLDER_LAST     34100
#define ID_APP_ABOUT_CMD            57664
#define ID_APP_EXIT_CMD             57665

// UI toolkit (Toolkit.rc).
// The do-not-show-again question box and its controls.
#define IDD_DONTSHOWAGAIN           142
#define IDC_DONTSHOWAGAIN_CHECK     1013
#define IDC_DONTSHOWAGAIN_ICON      1014
#define IDC_DONTSHOWAGAIN_TEXT      1015
// Image of the browse button at the right end of a path field (white is transparent).
#define IDB_BROWSE_BUTTON           1023
#define IDS_AUTOSTART_QUESTION      61389
#define IDS_FILTER_WAVE_FILES       61343
#define IDS_FILTER_ALL_FILES        63257
