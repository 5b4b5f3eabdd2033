-- Labels printed in the background, second copies with a reason, and raw
-- material taken back to the line (returns).
--
-- A second copy of a box label is recorded: the box is marked
-- (lote_entrada.segunda_via) and a row says which box, why and at which
-- station.  A return weighs what came back of a box fed into deboning: a
-- new box (entry lot) linked to the box that was read.
--
-- Applied once by the migration runner as postgres in a single transaction.
-- Same conventions as 0003: bigint ids, smallint 0/1 flags.

-------------------------------------------------------------------------------
-- Second copies
-------------------------------------------------------------------------------

CREATE TABLE kavro_pcp.motivo_segunda_via (
    id_motivo_segunda_via  bigint PRIMARY KEY,
    descricao              varchar(100) NOT NULL
);

CREATE SEQUENCE kavro_pcp.sq_segunda_via START 1;

CREATE TABLE kavro_pcp.segunda_via (
    id_segunda_via         bigint PRIMARY KEY DEFAULT nextval('kavro_pcp.sq_segunda_via'),
    id_lote_entrada        bigint REFERENCES kavro_pcp.lote_entrada (id_lote_entrada) ON DELETE CASCADE,
    id_motivo_segunda_via  bigint REFERENCES kavro_pcp.motivo_segunda_via (id_motivo_segunda_via),
    estacao                varchar(100),
    usuario                varchar(63) NOT NULL DEFAULT btrim(session_user),
    data_impressao         timestamp(0) NOT NULL DEFAULT localtimestamp(0)
);

CREATE INDEX segunda_via_lote_idx ON kavro_pcp.segunda_via (id_lote_entrada);

-- Who may print a second copy of a label.
ALTER TABLE kavro_rh.funcionario
    ADD COLUMN IF NOT EXISTS permite_impressao_2_via smallint NOT NULL DEFAULT 0;

-- Whether the product's boxes get a production label at all.
ALTER TABLE kavro_ven.produto
    ADD COLUMN IF NOT EXISTS imprimir_etiqueta_producao smallint NOT NULL DEFAULT 1;

-------------------------------------------------------------------------------
-- Returns of raw material
-------------------------------------------------------------------------------

-- The language a plan item's labels are printed in (a return's label
-- without a language of its own takes the plan's lowest).
ALTER TABLE kavro_pcp.item_tabela_pcp
    ADD COLUMN IF NOT EXISTS id_idioma bigint;

CREATE TABLE kavro_pec.entrada_desossa_retorno (
    id_entrada_desossa_retorno  bigint PRIMARY KEY,
    id_ordem_producao           bigint NOT NULL REFERENCES kavro_pcp.ordem_producao (id_ordem_producao),
    id_lote_entrada_lido        bigint NOT NULL REFERENCES kavro_pcp.lote_entrada (id_lote_entrada),
    peso_retorno                numeric(15,3) NOT NULL,
    qtde_pecas_retorno          numeric(15,3) NOT NULL DEFAULT 1,
    id_lote_entrada_retorno     bigint NOT NULL REFERENCES kavro_pcp.lote_entrada (id_lote_entrada),
    id_item_recepcao_produto    bigint,
    usuario                     varchar(63) NOT NULL DEFAULT btrim(session_user),
    data_retorno                timestamp(0) NOT NULL DEFAULT localtimestamp(0),
    CONSTRAINT ck_entrada_desossa_retorno_peso CHECK (peso_retorno > 0)
);

CREATE INDEX entrada_desossa_retorno_ordem_idx ON kavro_pec.entrada_desossa_retorno (id_ordem_producao);
CREATE INDEX entrada_desossa_retorno_lido_idx ON kavro_pec.entrada_desossa_retorno (id_lote_entrada_lido);
CREATE UNIQUE INDEX entrada_desossa_retorno_novo_uk ON kavro_pec.entrada_desossa_retorno (id_lote_entrada_retorno);

-------------------------------------------------------------------------------
-- Privileges
-------------------------------------------------------------------------------
-- The station reads the reasons and records second copies; it writes and
-- reverses returns.  The reasons are kept by other modules of the suite.

REVOKE INSERT, UPDATE, DELETE ON kavro_pcp.motivo_segunda_via FROM kavro_user;
GRANT SELECT ON kavro_pcp.motivo_segunda_via TO kavro_user;

REVOKE UPDATE, DELETE ON kavro_pcp.segunda_via FROM kavro_user;
GRANT SELECT, INSERT ON kavro_pcp.segunda_via TO kavro_user;
REVOKE ALL ON SEQUENCE kavro_pcp.sq_segunda_via FROM kavro_user;
GRANT USAGE ON SEQUENCE kavro_pcp.sq_segunda_via TO kavro_user;

REVOKE UPDATE ON kavro_pec.entrada_desossa_retorno FROM kavro_user;
GRANT SELECT, INSERT, DELETE ON kavro_pec.entrada_desossa_retorno TO kavro_user;
GRANT USAGE, SELECT ON SEQUENCE kavro_pec.sq_entrada_desossa_retorno TO kavro_user;
