// Resource ids of the program (Tarnwick.rc) and the command ids its windows share.
#pragma once

// Document template: frame menu, icon, tool bar and template string.
#define IDR_MAINFRAME               128

// Main tool bar images (42 x 42, mask colour 0xC0C0C0).
#define IDB_MAINTOOLBAR             149
// A tool bar button has one image index for its normal, disabled and hot lists, so the three
// bitmaps must hold the same buttons in the same order and at the same width. Inserting an image
// in one of them shifts every button after it in that state only.
#define IDB_MAINTOOLBAR_DISABLED    150
#define IDB_MAINTOOLBAR_HOT         151

// Tray icons: the idle icon and the animation frames, in the order the animation shows them.
#define IDI_TRAY_IDLE               135
// The frames cannot be reached by adding to this id: ANIM1 + 2 is 132, which no frame has, and
// ANIM1 + 5 is 135, the idle icon. Code that plays the animation has to list the ids.
#define IDI_TRAY_ANIM1              130
// Windows finds a resource by its type and number together, so 131 can be this icon and also the
// dialog IDD_COMBO_DROPDOWN. A number has to be unique only among resources of the same type.
#define IDI_TRAY_ANIM2              131
#define IDI_TRAY_ANIM3              162
#define IDI_TRAY_ANIM4              133
#define IDI_TRAY_ANIM5              134
#define IDI_TRAY_ANIM6              136
#define IDI_TRAY_ANIM7              137
#define IDI_TRAY_ANIM8              9015
#define IDI_TRAY_ANIM9              9016
#define IDI_TRAY_ANIM10             9017

// Download status images (16 x 16, transparent colour 0xC0C0C0) and texts, in DownloadStatus.rc. The
// engine's status table names them by number.
#define IDB_STATUS_FINISHED                 141
// The images lie in separate runs, 201 to 214 and 224 to 228, with 141 and 240 on their own, so a
// status cannot be turned into an image by an offset. This image has no text of the same name
// below.
#define IDB_STATUS_ERROR                    201
#define IDB_STATUS_PAUSED                   202
#define IDB_STATUS_WAITING                  203
#define IDB_STATUS_LOOKING_FOR_SITE         204
#define IDB_STATUS_REDIRECTING              205
#define IDB_STATUS_NONE                     206
#define IDB_STATUS_UNAUTHORIZED             207
#define IDB_STATUS_WAIT_FOR_USER            208
#define IDB_STATUS_DOWNLOADING              209
#define IDB_STATUS_CONNECTING               210
#define IDB_STATUS_CANT_CONNECT             211
#define IDB_STATUS_ABORTED                  212
#define IDB_STATUS_NOT_AVAILABLE            213
#define IDB_STATUS_FILE_TOO_BIG             214
#define IDB_STATUS_DELETED                  224
#define IDB_STATUS_MOVING                   225
#define IDB_STATUS_TARGET_EXISTS            226
#define IDB_STATUS_RELOCATION_FAILED        227
#define IDB_STATUS_TEMPORARILY_UNAVAILABLE  228
#define IDB_STATUS_DUPLICATE                240
// Texts and images do not pair one to one. A timeout, a forbidden file and a server error have a
// text here but no image of their own name, and the order differs too, so both ids must be chosen
// for each status.
#define IDS_STATUS_NONE                     61281
#define IDS_STATUS_WAITING                  61300
#define IDS_STATUS_REDIRECTING              61301
#define IDS_STATUS_LOOKING_FOR_SITE         61259
#define IDS_STATUS_SITE_NOT_FOUND           61285
#define IDS_STATUS_FINISHED                 61303
#define IDS_STATUS_PAUSED                   61304
#define IDS_STATUS_DOWNLOADING              61305
#define IDS_STATUS_CONNECTING               61260
#define IDS_STATUS_FILE_NOT_FOUND           61306
#define IDS_STATUS_UNAUTHORIZED             61307
#define IDS_STATUS_TIMEOUT                  61296
#define IDS_STATUS_COULD_NOT_CREATE_FILE    61308
#define IDS_STATUS_WAIT_FOR_USER            61309
#define IDS_STATUS_FORBIDDEN                61311
#define IDS_STATUS_SERVER_ERROR             61312
#define IDS_STATUS_CANT_CONNECT             61313
#define IDS_STATUS_ABORTED                  61320
// The same string as IDS_NOT_AVAILABLE in the system information block: both are 63349. Changing
// the text or the number for one use changes or breaks the other.
#define IDS_STATUS_NOT_AVAILABLE            63349
#define IDS_STATUS_FILE_TOO_BIG             61344
#define IDS_STATUS_DELETED                  61353
#define IDS_STATUS_MOVING                   61354
#define IDS_STATUS_TARGET_EXISTS            61360
#define IDS_STATUS_RELOCATION_FAILED        61367
#define IDS_STATUS_TEMPORARILY_UNAVAILABLE  61376
#define IDS_STATUS_DUPLICATE                61382
#define IDS_STATUS_FAILED                   61310
#define IDS_STATUS_SCHEDULED                61390
#define IDS_STATUS_ATTEMPT                  61373
#define IDS_STATUS_SECTIONS                 61239
#define IDS_SIZE_BYTES                      61218
// The numbers do not follow the priority: normal is 61356, highest 61357 and lowest 61358. Adding
// a priority level to a base id would pick the wrong name.
#define IDS_PRIORITY_LOWEST_NAME            61358
#define IDS_PRIORITY_NORMAL_NAME            61356
#define IDS_PRIORITY_HIGHEST_NAME           61357
#define IDS_FILTER_ALL                      61327
#define IDS_FILTER_ACTIVE                   61340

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
// A command reaches its handler by number alone, with no resource type to tell two apart, and
// WM_COMMAND carries it in 16 bits. A new id must differ from the commands here and from those in
// the later sections, such as ID_LOG_CLEAR, and stay below 65536.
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
// Fast, slow and medium are neighbours, but ID_TRAFFIC_STOPPED is 32863. A command range over
// 32833 to 32835 misses the stopped mode, which needs an entry of its own.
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
// The two ends of a block reserved for category folders. With both ends counted it has 101 ids, so
// the folder at index 100 gets 34100 and index 101 would fall outside. Keep other commands out of
// the block.
#define ID_CATEGORY_FOLDER_FIRST    34000
#define ID_CATEGORY_FOLDER_LAST     34100
// These two equal MFC's own ID_APP_ABOUT (0xE140) and ID_APP_EXIT (0xE141). The framework knows
// the commands by these numbers, so they cannot be renumbered like the program's own.
#define ID_APP_ABOUT_CMD            57664
#define ID_APP_EXIT_CMD             57665

// About box, progress window and system information report (AboutInfo.rc).
#define IDD_ABOUTBOX                1034
#define IDC_ABOUT_ICON              1014
// Control ids need to differ only inside one dialog. 1107 is also the text control of the system
// information and set-up dialogs, so a lookup must go through the right dialog window.
#define IDC_ABOUT_TEXT              1107
#define IDB_ABOUT_HEADER            143
#define IDD_PROGRESS                9001
#define IDC_PROGRESS_TEXT           119
#define IDD_SYSTEMINFO              1033
#define IDC_SYSINFO_TEXT            1107
#define IDC_SYSINFO_FRAME           3010
#define IDC_SYSINFO_SEND            3011
#define IDC_SYSINFO_COPY            3012
#define IDC_SYSINFO_SAVE            3013
#define IDS_NOT_AVAILABLE           63349
#define IDS_SCANNING                63350
#define IDS_FILTER_TEXT_FILES       63351
#define IDS_ENABLE                  63352
#define IDS_DISABLE                 63353
#define IDS_SYSINFO_GENERAL         63354
#define IDS_SYSINFO_OS              63355
#define IDS_SYSINFO_TOTAL_MEMORY    63356
#define IDS_SYSINFO_FREE_MEMORY     63357
#define IDS_SYSINFO_NETWORK         63358
#define IDS_SYSINFO_WINSOCK         63359
#define IDS_SYSINFO_WININET         63360
#define IDS_SYSINFO_IE_VERSION      63361
#define IDS_SYSINFO_IE_PROXY        63362
#define IDS_SYSINFO_APPLICATION     63363
#define IDS_SYSINFO_IE_AUTOCONFIG   63364
#define IDS_REPORT_SAVE_FAILED      63365
#define IDS_ABOUT_NOTICE            63366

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

// The HybridCtrl (resources/HybridCtrl.rc).
#define IDD_COMBO_DROPDOWN          131
#define IDB_SECTION_COLLAPSED       265
#define IDB_SECTION_EXPANDED        266
#define IDD_EDIT_MENU_HOST          1025
#define IDC_COLUMN_SIZE             1026
#define IDB_COMBO_ARROW             2005
#define IDB_COMBO_ARROW_DISABLED    2006
#define IDR_EDIT_MENU               2016
// These ids are separate from MFC's standard ID_EDIT_CUT and its companions, so the framework's
// built-in handlers for those do not answer them. The control's menu needs handlers for 41001 to
// 41006.
#define ID_EDIT_CUT_HC              41001
#define ID_EDIT_COPY_HC             41002
#define ID_EDIT_PASTE_HC            41003
#define ID_EDIT_DELETE_HC           41004
#define ID_EDIT_SELECT_ALL_HC       41005
#define ID_EDIT_UNDO_HC             41006
// The next number taken above this one is 63349, which leaves twelve free ids, 63337 to 63348, for
// a run that starts here. Do not place unrelated strings among them.
#define IDS_MONTH_FIRST             63336
// Main view (MainView.rc): the main sheet's pages and menus, the log page, the traffic bar.
#define IDM_CONTEXT_MENUS           138
// Menus 140 to 144 follow one order and the page dialogs below another, with scattered numbers.
// Pair them by name: the search page has menu 142 and dialog 9038.
#define IDM_PAGE_DOWNLOADS          140
#define IDM_PAGE_LOG                141
#define IDM_PAGE_SEARCH             142
#define IDM_PAGE_SCHEDULER          143
#define IDM_PAGE_FTP                144
#define IDD_PAGE_DOWNLOADS          102
#define IDD_PAGE_FTP                9040
#define IDD_PAGE_SEARCH             9038
#define IDD_PAGE_SCHEDULER          9041
#define IDD_PAGE_LOG                9005
#define IDC_LOG_LIST                1018
#define IDD_TRAFFIC_BAR             135
// Equal to the command ID_TRAFFIC_BAR_CLOSE on purpose of routing: a control reports with its own
// id in WM_COMMAND, so its click arrives as that command. Renumber both together.
#define IDC_TRAFFIC_BAR_CLOSE       1021
#define IDR_LOG_TOOLBAR             156
// The bitmap has a different number from the tool bar resource IDR_LOG_TOOLBAR (156), so loading
// one does not bring in the other by id. Hot comes before disabled here, the reverse of the main
// tool bar.
#define IDB_LOG_TOOLBAR             184
#define IDB_LOG_TOOLBAR_HOT         189
#define IDB_LOG_TOOLBAR_DISABLED    190
#define IDB_TRAFFIC_BAR_CLOSE       159
// Images, texts and commands of the traffic modes are numbered in different orders. Two above the
// first id gives slow among the images (258) and the texts (61208), but medium among the commands
// (32835). Map each mode explicitly.
#define IDB_MODE_STOPPED            256
#define IDB_MODE_MEDIUM             257
#define IDB_MODE_SLOW               258
#define IDB_MODE_FAST               259
#define IDS_MODE_FAST               61206
#define IDS_MODE_MEDIUM             61207
#define IDS_MODE_SLOW               61208
#define IDS_MODE_SUFFIX             61209
#define IDS_MODE_STOPPED            61336
#define IDS_FILTER_DOWNLOAD_LIST    61212
#define IDS_NO_DIALUP_QUESTION      61214
#define IDS_FILTER_TEXT_FILES       61324
#define IDS_TRAFFIC_BAR_CLOSE_TIP   61298
// The first of a run of column titles. IDS_STATUS_NONE holds 61281, so the run has room for five
// strings, 61276 to 61280; a sixth column would show the status text.
#define IDS_LOG_COLUMN_FIRST        61276
#define IDS_LOG_CANNOT_CREATE       61297
#define ID_TRAFFIC_BAR_CLOSE        1021
#define ID_LOG_CLEAR                32840
#define ID_LOG_SAVE                 32843
#define ID_TRAFFIC_CLEAN            32874
// Both ends belong to the range, which gives 14 scale commands. Only 32894 is free above it before
// ID_LOG_AUTOSCROLL, so a longer list of scales needs a new block.
#define ID_TRAFFIC_SCALE_FIRST      32880
#define ID_TRAFFIC_SCALE_LAST       32893
#define ID_LOG_AUTOSCROLL           32895
#define ID_FTP_BROWSER_PAGE         32906
#define ID_LOG_DISABLE              32943
#define ID_SEARCH_PAGE              32945
// The set-up wizard and the uninstall dialog (resources/Setup.rc).
#define IDI_SETUP_HEADER            1012
#define IDD_SETUP_WIZARD            2007
// The page dialogs are not one run: options is 9017, and 1017 is not used for a page. The wizard
// cannot step to the next page by adding one to the id.
#define IDD_SETUP_WELCOME           1014
#define IDD_SETUP_AGREEMENT         1015
#define IDD_SETUP_FOLDER            1016
#define IDD_SETUP_OPTIONS           9017
#define IDD_SETUP_FINISH            1018
#define IDD_SETUP_COPY              1020
#define IDD_UNINSTALL               1021
#define IDR_TEXT_FINISH             1030
#define IDR_TEXT_LICENSE            2012
#define IDR_TEXT_WELCOME            2014
#define IDC_SETUP_BACK              1009
#define IDC_SETUP_NEXT              1008
#define IDC_SETUP_LINE_BOTTOM       1012
#define IDC_SETUP_LINE_TOP          1013
#define IDC_SETUP_PAGE_AREA         1016
#define IDC_SETUP_TITLE             1056
#define IDC_SETUP_HEADER_ICON       9025
#define IDC_SETUP_TEXT              1107
#define IDC_SETUP_FOLDER_EDIT       1002
#define IDC_SETUP_SPACE_AVAILABLE   1061
#define IDC_SETUP_SPACE_REQUIRED    1062
#define IDC_SETUP_EXISTING_NOTICE   3004
#define IDC_SETUP_DRIVE_AREA        3006
#define IDC_SETUP_LOCAL_DRIVES      3007
#define IDC_SETUP_DOWNLOAD_EDIT     1001
// IDC_SETUP_FILE_BAR has the same number, 1064. The check box and the bar must therefore stay in
// different dialogs, or a lookup by id would find just one of them.
#define IDC_SETUP_DESKTOP_CHECK     1064
#define IDC_SETUP_STARTMENU_CHECK   1006
#define IDC_SETUP_START_CHECK       1007
#define IDC_SETUP_TOTAL_BAR         1063
#define IDC_SETUP_FILE_NAME         3005
#define IDC_SETUP_FILE_BAR          1064
#define IDC_UNINSTALL_LOG           1001
#define IDS_SETUP_ALREADY_RUNNING   63323
#define IDS_SETUP_WELCOME_TITLE     63324
#define IDS_SETUP_AGREEMENT_TITLE   63325
#define IDS_SETUP_FINISH_TITLE      63326
#define IDS_SETUP_FOLDER_TITLE      63327
#define IDS_SETUP_NO_SPACE          63328
#define IDS_SETUP_CREATE_FOLDER     63329
#define IDS_SETUP_CANNOT_CREATE     63330
#define IDS_SETUP_COPY_FAILED       63331
#define IDS_SETUP_UNINSTALL_ASK     63332
// Only 63334 and 63335 are left before IDS_MONTH_FIRST, so a third new set-up string has to take a
// number elsewhere.
#define IDS_SETUP_REBOOT_RETRY      63333
// Download prompts (Prompts.rc).
#define IDD_AUTHORIZE               172
#define IDI_AUTHORIZE               173
// The status image of the same name is 226; bitmap 225 is IDB_STATUS_MOVING. Dialog and image ids
// are not interchangeable here.
#define IDD_TARGET_EXISTS           225
#define IDD_CANNOT_CREATE_FILE      9034
#define IDC_PROMPT_PATH             1001
// IDC_EXISTS_ALWAYS is 1005 as well. Code shared by the prompts has to know which dialog is open
// before it gives this control a meaning.
#define IDC_AUTH_SHOW_EVERY_TIME    1005
#define IDC_EXISTS_ALWAYS           1005
#define IDC_PROMPT_RENAME           1008
#define IDC_AUTH_FILE               1028
#define IDC_AUTH_USER               1046
#define IDC_AUTH_SERVER             1048
#define IDC_AUTH_STORE              1055
#define IDC_PROMPT_RETRY            1104
#define IDC_AUTH_PASSWORD           9008
#define IDC_PROMPT_ICON             9025
#define IDS_PROMPT_LOGIN_EMPTY      61243
// String ids from all sections share one number space, and this one directly follows
// IDS_STATUS_TARGET_EXISTS (61360). Search the whole header before taking a new number.
#define IDS_PROMPT_SECONDS_TO_CLOSE 61361
