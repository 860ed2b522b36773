// Resource identifiers of Pandrel.dll.
#pragma once

#define IDD_DOWNLOAD_PROMPT      201
#define IDI_DOWNLOAD_PROMPT      202
// Shares 201 with the dialog without a clash: controls are looked up within their window.
#define IDC_PROMPT_URL           201
#define IDC_PROMPT_NEVER_ANY     203
#define IDC_PROMPT_NEVER_TYPE    204
#define IDC_PROMPT_BROWSER       205
