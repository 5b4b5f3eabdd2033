-- Reading raw-material labels at the line: the hook rails a label "G"
-- stands for, the block history a blocked box is refused with, the
-- dismantling of a pallet whose box is read, the origins an order accepts,
-- the slaughter lots an order was planned for, and the flags the reading
-- checks (origin validation of a line, production leftovers).
--
-- Applied once by the migration runner as postgres in a single transaction.
-- Tables reach kavro_user through the default privileges of 0001; those the
-- station only reads are narrowed to SELECT at the end, and the routine is
-- kavro_user's alone.  Same conventions as 0003: bigint ids, timestamp(0)
-- dates, smallint 0/1 flags, routines take ids as numeric.

-------------------------------------------------------------------------------
-- Flags the reading checks on existing tables
-------------------------------------------------------------------------------

ALTER TABLE kavro_pcp.linha_producao
    -- 1 = a box is taken only when its carcass's origin is one the order
    -- accepts (kavro_pcp.ordem_producao_procedencia)
    ADD COLUMN IF NOT EXISTS ativar_validacao_procedencia smallint NOT NULL DEFAULT 0;

ALTER TABLE kavro_pcp.parametro_lote
    -- 1 = the lot's boxes are leftovers of an earlier production; an order
    -- says with ordem_producao.sobra whether it takes them or normal boxes
    ADD COLUMN IF NOT EXISTS sobra_producao smallint NOT NULL DEFAULT 0;

-------------------------------------------------------------------------------
-- Origins an order accepts, slaughter lots an order was planned for
-------------------------------------------------------------------------------

CREATE TABLE kavro_pcp.ordem_producao_procedencia (
    id_ordem_producao  bigint NOT NULL REFERENCES kavro_pcp.ordem_producao (id_ordem_producao) ON DELETE CASCADE,
    -- an origin (kavro_pec.destino_abate of tipo_destino 'P')
    id_destino_abate   bigint NOT NULL REFERENCES kavro_pec.destino_abate (id_destino_abate),
    CONSTRAINT pk_ordem_producao_procedencia PRIMARY KEY (id_ordem_producao, id_destino_abate)
);

CREATE TABLE kavro_pcp.ordem_producao_lote (
    id_ordem_producao  bigint NOT NULL REFERENCES kavro_pcp.ordem_producao (id_ordem_producao) ON DELETE CASCADE,
    id_lote_abate      bigint NOT NULL REFERENCES kavro_pec.lote_abate (id_lote_abate),
    CONSTRAINT pk_ordem_producao_lote PRIMARY KEY (id_ordem_producao, id_lote_abate)
);

-- A traceability label finds the order planned for its carcass's lot.
CREATE INDEX ordem_producao_lote_lote_idx
    ON kavro_pcp.ordem_producao_lote (id_lote_abate);

-------------------------------------------------------------------------------
-- Hook rails
-------------------------------------------------------------------------------
-- A hook rail carries boxes (lote_entrada.id_gancheira) from the hanging
-- room to the line; its label "G" + id stands for all of them.  Once taken
-- down it is stamped, and its label is refused from then on.  Boxes keep
-- their id_gancheira without a foreign key: the hanging room writes the
-- boxes and the rail in either order.

CREATE TABLE kavro_pcp.gancheira (
    id_gancheira         bigint PRIMARY KEY,
    codigo_empresa       bigint REFERENCES kavro_fis.empresa (codigo_empresa),
    data_montagem        timestamp(0) NOT NULL DEFAULT localtimestamp(0),
    usuario_montagem     varchar(63),
    data_desmontagem     timestamp(0),
    usuario_desmontagem  varchar(63),
    CONSTRAINT ck_gancheira_desmontagem CHECK (data_desmontagem IS NOT NULL OR usuario_desmontagem IS NULL)
);

-------------------------------------------------------------------------------
-- Block history of the boxes
-------------------------------------------------------------------------------
-- A sector of the plant (quality, sanitary inspection, ...) blocks a box
-- for a reason; the box carries lote_entrada.bloqueado = 1 meanwhile.  A box
-- may also be blocked by the production block process, which leaves no
-- history row.

CREATE TABLE kavro_pcp.setor_industria (
    codigo_setor  bigint PRIMARY KEY,
    descricao     varchar(100) NOT NULL
);

CREATE TABLE kavro_pcp.motivo_bloqueio (
    codigo_motivo_bloqueio  bigint PRIMARY KEY,
    descricao               varchar(100) NOT NULL
);

CREATE SEQUENCE kavro_pcp.sq_historico_bloqueio_lote_entrada;

CREATE TABLE kavro_pcp.historico_bloqueio_lote_entrada (
    id_historico_bloqueio_lote_entrada  bigint PRIMARY KEY
        DEFAULT nextval('kavro_pcp.sq_historico_bloqueio_lote_entrada'),
    id_lote_entrada         bigint NOT NULL REFERENCES kavro_pcp.lote_entrada (id_lote_entrada),
    codigo_setor            bigint NOT NULL REFERENCES kavro_pcp.setor_industria (codigo_setor),
    codigo_motivo_bloqueio  bigint NOT NULL REFERENCES kavro_pcp.motivo_bloqueio (codigo_motivo_bloqueio),
    data_bloqueio           timestamp(0) NOT NULL DEFAULT localtimestamp(0),
    usuario_bloqueio        varchar(63) NOT NULL DEFAULT session_user,
    observacao              varchar(400),
    -- set when the block is lifted; an open block has none
    data_desbloqueio        timestamp(0),
    usuario_desbloqueio     varchar(63)
);

CREATE INDEX historico_bloqueio_lote_entrada_aberto_idx
    ON kavro_pcp.historico_bloqueio_lote_entrada (id_lote_entrada, data_bloqueio DESC)
    WHERE data_desbloqueio IS NULL;

-- The block a blocked box is refused with: its latest block still open,
-- one row per box (a box blocked by two sectors shows the latest), with the
-- two texts the station shows, for the box read alone and for a box read
-- inside a pallet.  A box without an open block has no row.
CREATE VIEW kavro_pcp.v_hist_bloqueio_lote_entrada AS
SELECT DISTINCT ON (H.id_lote_entrada)
       H.id_lote_entrada,
       H.id_historico_bloqueio_lote_entrada,
       H.data_bloqueio,
       H.usuario_bloqueio,
       H.observacao,
       H.codigo_setor,
       S.descricao AS descricao_setor_industria,
       H.codigo_motivo_bloqueio,
       M.descricao AS descricao_motivo_bloqueio,
       'Operação não permitida! Esse produto foi bloqueado pelo Setor: ' || H.codigo_setor || '-' || S.descricao
           || '! Pelo motivo: ' || H.codigo_motivo_bloqueio || '-' || M.descricao || '! Verifique!' AS mensagem_erro,
       'Operação não permitida! Existem etiquetas bloqueadas pelo Setor: ' || H.codigo_setor || '-' || S.descricao
           || '! Pelo motivo: ' || H.codigo_motivo_bloqueio || '-' || M.descricao
           || ' dentro deste Pallet! Verifique!' AS mensagem_erro_pallet
  FROM kavro_pcp.historico_bloqueio_lote_entrada H
  JOIN kavro_pcp.setor_industria S ON S.codigo_setor = H.codigo_setor
  JOIN kavro_pcp.motivo_bloqueio M ON M.codigo_motivo_bloqueio = H.codigo_motivo_bloqueio
 WHERE H.data_desbloqueio IS NULL
 ORDER BY H.id_lote_entrada, H.data_bloqueio DESC, H.id_historico_bloqueio_lote_entrada DESC;

-------------------------------------------------------------------------------
-- Pallets and their dismantling
-------------------------------------------------------------------------------

ALTER TABLE kavro_pcp.pallet
    ADD COLUMN IF NOT EXISTS codigo_empresa         bigint REFERENCES kavro_fis.empresa (codigo_empresa),
    ADD COLUMN IF NOT EXISTS data_montagem          timestamp(0) DEFAULT localtimestamp(0),
    ADD COLUMN IF NOT EXISTS usuario_montagem       varchar(63),
    -- set when its boxes left it; a dismantled pallet holds no box
    ADD COLUMN IF NOT EXISTS data_desmontagem       timestamp(0),
    ADD COLUMN IF NOT EXISTS usuario_desmontagem    varchar(63),
    -- 1 = dismantled by the production entry reading its boxes, 0 by hand
    ADD COLUMN IF NOT EXISTS desmontagem_automatica smallint;

-- Dismantles a pallet: every box on it leaves it (lote_entrada.id_pallet
-- cleared) and the pallet is stamped with who and when, and with
-- p_automatico (1 = the production entry dismantled it on reading one of
-- its boxes, 0 = by hand).  The boxes stay where they are in stock: no
-- movement is booked.
--
-- Several stations read boxes of one pallet at once, and each that finds it
-- marked for automatic dismantling asks for it: the pallet row is locked
-- first, so they take turns; a pallet already dismantled keeps the stamp of
-- its first dismantling and only loses a box still found on it.  An unknown
-- pallet is refused.
CREATE PROCEDURE kavro_pcp.pkg_pallet__desmontar_pallet(p_id_pallet numeric, p_automatico numeric)
    LANGUAGE plpgsql
AS $$
DECLARE
    v_pallet     bigint := kavro.numero_para_id(p_id_pallet);
    v_desmontado timestamp;
BEGIN
    SELECT P.data_desmontagem INTO v_desmontado
      FROM kavro_pcp.pallet P
     WHERE P.id_pallet = v_pallet
       FOR UPDATE;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'Pallet % não encontrado.', coalesce(p_id_pallet::text, '(nulo)')
              USING ERRCODE = 'P0002';
    END IF;
    UPDATE kavro_pcp.lote_entrada L
       SET id_pallet = NULL
     WHERE L.id_pallet = v_pallet;

    IF v_desmontado IS NOT NULL THEN
        RETURN;
    END IF;

    UPDATE kavro_pcp.pallet P
       SET data_desmontagem = localtimestamp(0),
           usuario_desmontagem = btrim(session_user),
           desmontagem_automatica = CASE WHEN p_automatico = 1 THEN 1 ELSE 0 END
     WHERE P.id_pallet = v_pallet;
END
$$;

-------------------------------------------------------------------------------
-- Privileges
-------------------------------------------------------------------------------
-- The station reads these; other modules of the suite keep them.

REVOKE INSERT, UPDATE, DELETE ON
    kavro_pcp.ordem_producao_procedencia,
    kavro_pcp.ordem_producao_lote,
    kavro_pcp.gancheira,
    kavro_pcp.setor_industria,
    kavro_pcp.motivo_bloqueio,
    kavro_pcp.historico_bloqueio_lote_entrada,
    kavro_pcp.v_hist_bloqueio_lote_entrada
    FROM kavro_user;
GRANT SELECT ON
    kavro_pcp.ordem_producao_procedencia,
    kavro_pcp.ordem_producao_lote,
    kavro_pcp.gancheira,
    kavro_pcp.setor_industria,
    kavro_pcp.motivo_bloqueio,
    kavro_pcp.historico_bloqueio_lote_entrada,
    kavro_pcp.v_hist_bloqueio_lote_entrada
    TO kavro_user;
REVOKE ALL ON SEQUENCE kavro_pcp.sq_historico_bloqueio_lote_entrada FROM kavro_user;

REVOKE EXECUTE ON PROCEDURE kavro_pcp.pkg_pallet__desmontar_pallet(numeric, numeric) FROM PUBLIC;
GRANT EXECUTE ON PROCEDURE kavro_pcp.pkg_pallet__desmontar_pallet(numeric, numeric) TO kavro_user;
