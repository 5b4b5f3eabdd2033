#pragma once
// What a host needs to drive the module: load the library, write the
// connection parameters as "*BDE*" rows of kavro.kavro_session in the
// session of the handle, call DBSync, then Ex_F_PesagemDesossa as often as
// the screen is opened, then LibExit once before unloading.
#ifdef __cplusplus
extern "C" {
#endif

typedef void (*DBSyncFn)(void* reservado, void* pgconn, void* reservado2);
typedef void (*ExFPesagemDesossaFn)(void* reservado, unsigned char modal);
typedef void (*LibExitFn)(void);

#ifdef __cplusplus
}
#endif
