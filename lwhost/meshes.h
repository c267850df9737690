/* Mesh access shared by Layout and Modeler: four-character codes, vertex map and polygon
   type codes, and the mesh info record (one layer's points, polygons and vertex maps). */
#ifndef LWHOST_MESHES_H
#define LWHOST_MESHES_H

#include "lwhost/types.h"

/* A four-character code as it stands in object files ("TXUV", "FACE", "SURF" ...). */
typedef uint32_t LWID;
#define LWID_(a, b, c, d) \
    ((((uint32_t)(a)) << 24) | (((uint32_t)(b)) << 16) | (((uint32_t)(c)) << 8) | ((uint32_t)(d)))

/* Vertex map types. */
#define LWVMAP_PICK LWID_('P', 'I', 'C', 'K')
#define LWVMAP_WGHT LWID_('W', 'G', 'H', 'T')
#define LWVMAP_MNVW LWID_('M', 'N', 'V', 'W')
#define LWVMAP_TXUV LWID_('T', 'X', 'U', 'V')
#define LWVMAP_MORF LWID_('M', 'O', 'R', 'F')
#define LWVMAP_SPOT LWID_('S', 'P', 'O', 'T')
#define LWVMAP_RGB LWID_('R', 'G', 'B', ' ')
#define LWVMAP_RGBA LWID_('R', 'G', 'B', 'A')

/* Polygon types; skelegons are BONE polygons of two points (base, tip). */
#define LWPOLTYPE_FACE LWID_('F', 'A', 'C', 'E')
#define LWPOLTYPE_CURV LWID_('C', 'U', 'R', 'V')
#define LWPOLTYPE_PTCH LWID_('P', 'T', 'C', 'H')
#define LWPOLTYPE_MBAL LWID_('M', 'B', 'A', 'L')
#define LWPOLTYPE_BONE LWID_('B', 'O', 'N', 'E')

/* Polygon tag types. */
#define LWPTAG_SURF LWID_('S', 'U', 'R', 'F')
#define LWPTAG_PART LWID_('P', 'A', 'R', 'T')
#define LWPTAG_SMGP LWID_('S', 'M', 'G', 'P')
#define LWPTAG_BONE LWID_('B', 'O', 'N', 'E')   /* skelegon name */
#define LWPTAG_BNUP LWID_('B', 'N', 'U', 'P')   /* skelegon up vector */

/* Scan callbacks: return 0 to go on, anything else stops the scan and is returned. */
typedef int LWPntScanFunc(void *data, LWPntID pnt);
typedef int LWPolScanFunc(void *data, LWPolID pol);

/* One layer of an object. The id is the record: every function takes the record itself.
   Point and polygon ids stay valid as long as the record. */
struct st_LWMeshInfo {
    void *priv;                                                             /* host data */
    void (*destroy)(LWMeshInfoID info);                                     /* frees a copy the caller owns */
    int (*numPoints)(LWMeshInfoID info);
    int (*numPolygons)(LWMeshInfoID info);
    int (*scanPoints)(LWMeshInfoID info, LWPntScanFunc *fn, void *data);    /* in file order */
    int (*scanPolys)(LWMeshInfoID info, LWPolScanFunc *fn, void *data);     /* in file order */
    void (*pntBasePos)(LWMeshInfoID info, LWPntID pnt, LWFVector pos);
    /* Vertex maps: look one up by type and name (null when absent), select it for the gets. */
    void *(*pntVLookup)(LWMeshInfoID info, LWID type, const char *name);
    int (*pntVSelect)(LWMeshInfoID info, void *vmap);                       /* returns the dimension */
    /* Point value of the selected map: 1 and the values when the point has one, else 0. */
    int (*pntVGet)(LWMeshInfoID info, LWPntID pnt, float *vector);
    /* Polygon-specific value of a polygon's vertex in the selected map: 1 and the values
       when the map holds one for that point of that polygon, else 0 (no fallback). */
    int (*pntVPGet)(LWMeshInfoID info, LWPntID pnt, LWPolID pol, float *vector);
    /* Vertex maps of this layer, each type and name once in file order; type 0 counts all. */
    int (*numVMaps)(LWMeshInfoID info, LWID type);
    const char *(*vmapName)(LWMeshInfoID info, LWID type, int index);       /* null past the end */
    LWID (*vmapType)(LWMeshInfoID info, int index);                         /* of the index-th of all maps */
    LWID (*polType)(LWMeshInfoID info, LWPolID pol);                        /* LWPOLTYPE_* */
    int (*polSize)(LWMeshInfoID info, LWPolID pol);                         /* number of vertices */
    LWPntID (*polVertex)(LWMeshInfoID info, LWPolID pol, int vertex);       /* 0-based; null past the end */
    const char *(*polTag)(LWMeshInfoID info, LWPolID pol, LWID tagType);    /* LWPTAG_*; null when untagged */
};
typedef struct st_LWMeshInfo LWMeshInfo;

#endif
