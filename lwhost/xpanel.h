/* Form panels: "LWXPanel". A panel is made from a table of controls (id, label, control
   class); hints given as a tagged list set its title, choice items, ranges and callbacks;
   formSet and formGet move each control's value, whose type the control class fixes.

   Usage:
       enum { ID_RES = 1, ID_TYPE, ID_GENERATE };
       static const char *const kTypes[] = {"LW_BMP24(.bmp)", "PNG(.png)", 0};
       LWXPanelControl controls[] = {
           {ID_RES, "Image resolution", "iSliderText"},
           {ID_TYPE, "Image type", "iPopChoice"},
           {ID_GENERATE, "Generate", "vButton"},
           {0, 0, 0}};
       LWXPanelHint hints[] = {
           XpLABEL(0, "UV Drafter Options"),
           XpMIN(ID_RES, 1), XpMAX(ID_RES, 8192),
           XpSTRLIST(ID_TYPE, kTypes),
           XpBUTNOTIFY(ID_GENERATE, onGenerate),
           XpEND};
       LWXPanelID form = xp->create(LWXP_FORM, controls);
       xp->hint(form, 0, hints);
       xp->setData(form, 0, &state);         // what the callbacks get back with getData(form, 0)
       int res = 256;
       xp->formSet(form, ID_RES, &res);
       if (xp->post(form)) res = *static_cast<int *>(xp->formGet(form, ID_RES));
       xp->destroy(form);

   Values by control class: "integer", "iSlider", "iSliderText", "iBoolean", "iChoice" and
   "iPopChoice" (the chosen index) hold an int; "float" and "distance" a double; "float3",
   "distance3" and "color" (components 0..1) three doubles; "string", "sInfo" and "sFileName"
   text; "vButton" none. */
#ifndef LWHOST_XPANEL_H
#define LWHOST_XPANEL_H

#include "lwhost/types.h"

#define LWXPANELFUNCS_GLOBAL "LWXPanel"

typedef void *LWXPanelHint;
typedef struct st_LWXPanel *LWXPanelID;

/* A hint value; tags say how many values follow them (the low 7 bits), and whether a list
   ended by XPTAG_NULL follows those (bit 7). */
#define XpH(x) ((void *)(x))

#define XPTAG_END XpH(0)
#define XPTAG_NULL XpH(0)
#define XPTAG_CALL XpH(0xDD002)
#define XPTAG_NEST XpH(0x101)
#define XPTAG_LABEL XpH(0x3D000B03)
#define XPTAG_CLASS XpH(0x3D000C02)
#define XPTAG_ADD XpH(0x3D000D03)
#define XPTAG_DELETE XpH(0x3D000E01)
#define XPTAG_CHGNOTIFY XpH(0x3D000F01)
#define XPTAG_FOCUS XpH(0x3D001201)
#define XPTAG_AUTORESTORE XpH(0x3D001481)
#define XPTAG_DESTROYNOTIFY XpH(0x3D001302)
#define XPTAG_VALUE XpH(0x3D006502)
#define XPTAG_LINK XpH(0x3D006681)
#define XPTAG_IMMUPD XpH(0x3D006781)
#define XPTAG_TRACK XpH(0x3D006802)
#define XPTAG_ORIENT XpH(0x3D00CB02)
#define XPTAG_MIN XpH(0x3D014002)
#define XPTAG_MAX XpH(0x3D014102)
#define XPTAG_STEP XpH(0x3D014202)
#define XPTAG_RANGE XpH(0x3D014304)
#define XPTAG_HARDMINMAX XpH(0x3D014703)
#define XPTAG_CLRMINMAX XpH(0x3D014803)
#define XPTAG_SENS XpH(0x3D014402)
#define XPTAG_BUTNOTIFY XpH(0x3D015F02)
#define XPTAG_POPCMDFUNC XpH(0x3D016002)
#define XPTAG_POPFUNCS XpH(0x3D016203)
#define XPTAG_INTXFORM XpH(0x3D016303)
#define XPTAG_DRAWCBFUNC XpH(0x3D016502)
#define XPTAG_ZOOMCBFUNC XpH(0x3D016603)
#define XPTAG_TEXTXFORMFUNC XpH(0x3D016802)
#define XPTAG_STRLIST XpH(0x3D014503)
#define XPTAG_VECLABEL XpH(0x3D017202)
#define XPTAG_CTRLFRONT XpH(0x3D017301)
#define XPTAG_CTRLCFG XpH(0x3D017403)
#define XPTAG_XREQCFG XpH(0x3D019105)
#define XPTAG_ALIAS XpH(0x3D01F481)
#define XPTAG_UNALIAS XpH(0x3D01F581)
#define XPTAG_ENABLE XpH(0x3D01F984)
#define XPTAG_GROUP XpH(0x3D01FE81)
#define XPTAG_ORDER XpH(0x3D01FF81)
#define XPTAG_STACK XpH(0x3D020983)
#define XPTAG_TABS XpH(0x3D020A81)
#define XPTAG_LEFT XpH(0x3D021280)
#define XPTAG_NARROW XpH(0x3D021380)
#define XPTAG_DIVADD XpH(0x3D021481)
#define XPTAG_DIVREM XpH(0x3D021581)
#define XPTAG_BORDER XpH(0x3D021501)
#define XPTAG_DLOGTYPE XpH(0x3D02BD01)

/* The hints a list is made of. */
#define XpEND XPTAG_END
#define XpLABEL(id, str) XPTAG_LABEL, XpH(id), XpH(str), XPTAG_NULL        /* id 0: the panel title */
#define XpCLASS(id, cl) XPTAG_CLASS, XpH(id), XpH(cl)
#define XpCHGNOTIFY(func) XPTAG_CHGNOTIFY, XpH(func)
#define XpDESTROYNOTIFY(func) XPTAG_DESTROYNOTIFY, XpH(func), XPTAG_NULL
#define XpVALUE(dep, vid) XPTAG_VALUE, XpH(dep), XpH(vid)
#define XpMIN(cid, min) XPTAG_MIN, XpH(cid), XpH(min)
#define XpMAX(cid, max) XPTAG_MAX, XpH(cid), XpH(max)
#define XpSTEP(cid, step) XPTAG_STEP, XpH(cid), XpH(step)
#define XpRANGE(cid, mn, mx, st) XPTAG_RANGE, XpH(cid), XpH(mn), XpH(mx), XpH(st)
#define XpHARDMINMAX(cid, mn, mx) XPTAG_HARDMINMAX, XpH(cid), XpH(mn), XpH(mx)
#define XpSTRLIST(cid, slist) XPTAG_STRLIST, XpH(cid), XpH(slist), XPTAG_NULL  /* null-terminated */
#define XpXREQCFG(cid, mode, ttl, ftyp) XPTAG_XREQCFG, XpH(cid), XpH(mode), XpH(ttl), XpH(ftyp), XPTAG_NULL
#define XpBUTNOTIFY(cid, func) XPTAG_BUTNOTIFY, XpH(cid), XpH(func)
#define XpENABLE_(vid) XPTAG_ENABLE, XpH(vid), XPTAG_NULL, XPTAG_NULL, XPTAG_NULL
#define XpDIVADD(id) XPTAG_DIVADD, XpH(id), XPTAG_NULL
#define XpDLOGTYPE(typ) XPTAG_DLOGTYPE, XpH(typ)

/* One control of a panel; a row with cid 0 ends the table. */
typedef struct st_LWXPanelControl {
    unsigned int cid;
    const char *label;
    const char *ctrlclass;   /* "iSliderText", "iPopChoice", "color", "vButton" ... */
} LWXPanelControl;

/* One value of a view panel's data (describe); a row with vid 0 ends the table. */
typedef struct st_LWXPanelDataDesc {
    unsigned int vid;
    const char *name;
    const char *datatype;    /* "integer", "float", "float3", "color", "string" ... */
} LWXPanelDataDesc;

/* Drawing inside a control's area (drawf). */
typedef void *LWXPDrAreaID;
typedef struct st_LWXPDrawFuncs {
    void (*drawPixel)(LWXPDrAreaID area, int color, int x, int y);
    void (*drawRGBPixel)(LWXPDrAreaID area, int r, int g, int b, int x, int y);
    void (*drawLine)(LWXPDrAreaID area, int color, int x, int y, int x2, int y2);
    void (*drawBox)(LWXPDrAreaID area, int color, int x, int y, int w, int h);
    void (*drawRGBBox)(LWXPDrAreaID area, int r, int g, int b, int x, int y, int w, int h);
    void (*drawBorder)(LWXPDrAreaID area, int indent, int x, int y, int w, int h);
    int (*textWidth)(LWXPDrAreaID area, char *text);
    int (*textHeight)(LWXPDrAreaID area, char *text);
    void (*drawText)(LWXPDrAreaID area, char *text, int color, int x, int y);
} LWXPDrawFuncs;

/* Panel types of create. */
enum { LWXP_VIEW = 1, LWXP_FORM = 2 };

typedef enum en_LWXPEventTypes {
    LWXPEVENT_TRACK = 1,
    LWXPEVENT_VALUE,
    LWXPEVENT_HIT,
    LWXPEVENT_FOCUS,
    LWXPEVENT_LOSEFOCUS
} LWXPEventTypes;

typedef enum en_LWXPRefreshCodes { LWXPRC_NONE = 0, LWXPRC_DFLT, LWXPRC_DRAW, LWXPRC_FULL } LWXPRefreshCode;

/* Buttons of a modal panel (XpDLOGTYPE). */
typedef enum {
    LWXPDLG_OKCANCEL = 2,
    LWXPDLG_DONE,
    LWXPDLG_OKONLY,
    LWXPDLG_YESNO,
    LWXPDLG_YESNOALL,
    LWXPDLG_YESNOCAN
} LWXPDialogTypes;

/* File dialog modes of an sFileName control (XpXREQCFG). */
enum { LWXPREQ_LOAD = 0, LWXPREQ_SAVE = 1, LWXPREQ_DIR = 2 };

/* Callbacks. A view panel's values come from get and go to set; a button's press, a change
   of value and the panel's end reach the functions its hints name. */
typedef void *LWXPanelGetFunc(void *inst, unsigned int vid);
typedef LWXPRefreshCode LWXPanelSetFunc(void *inst, unsigned int vid, void *value);
typedef void LWXPanelDestroyNotifyFunc(void *panData);
typedef LWXPRefreshCode LWXPanelChangeNotifyFunc(LWXPanelID panel, unsigned int cid, unsigned int vid, int eventType);
typedef void LWXPanelBtnClickFunc(LWXPanelID panel, int cid);

typedef struct st_LWXPanelFuncs {
    int version;
    LWXPDrawFuncs *drawf;
    /* A panel of a type (LWXP_*) from a control table; null when a row is unknown. */
    LWXPanelID (*create)(int type, LWXPanelControl *controls);
    void (*destroy)(LWXPanelID panel);
    void (*describe)(LWXPanelID panel, LWXPanelDataDesc *data, LWXPanelGetFunc *get, LWXPanelSetFunc *set);
    void (*hint)(LWXPanelID panel, unsigned int id, LWXPanelHint *hints);
    /* The data of an id; id 0 is the panel's own (the server's pointer, for its callbacks). */
    void *(*getData)(LWXPanelID panel, unsigned int id);
    void (*setData)(LWXPanelID panel, unsigned int id, void *data);
    /* A form control's value: formGet points at it (valid until the next call), formSet copies
       one in. */
    void *(*formGet)(LWXPanelID panel, unsigned int cid);
    void (*formSet)(LWXPanelID panel, unsigned int cid, void *value);
    void (*viewInst)(LWXPanelID panel, void *inst);
    void (*viewRefresh)(LWXPanelID panel);
    /* Modal: 1 for OK, 0 for Cancel, after running the buttons the user pressed. */
    int (*post)(LWXPanelID panel);
    /* Non-modal: shows the panel and returns 1 at once. */
    int (*open)(LWXPanelID panel);
} LWXPanelFuncs;

#endif
