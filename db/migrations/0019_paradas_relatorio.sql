-- Production stops of the stations and what the weighing report reads.
--
-- A station that stands still opens a stop (by itself after the company's
-- idle time, or on request) and the operator closes it with a reason of a
-- stop category.  The stop stays open in the table until then: the next
-- start of the station takes it over.
--
-- The weighing report reads only tables that exist already (weighings,
-- orders, products, origins, species, carcass qualities); its sums walk
-- the weighings of one order through pesagem_desossa_ordem_idx.

-------------------------------------------------------------------------------
-- Stop categories and their reasons (kept by the planning module)
-------------------------------------------------------------------------------

CREATE TABLE kavro_pcp.categoria_parada (
    id_categoria_parada  bigint PRIMARY KEY,
    descricao            varchar(100) NOT NULL
);

CREATE TABLE kavro_pcp.categoria_parada_motivo (
    id_categoria_parada_motivo  bigint PRIMARY KEY,
    id_categoria_parada         bigint NOT NULL REFERENCES kavro_pcp.categoria_parada (id_categoria_parada),
    descricao                   varchar(100) NOT NULL
);

CREATE INDEX categoria_parada_motivo_categoria_idx
    ON kavro_pcp.categoria_parada_motivo (id_categoria_parada);

-------------------------------------------------------------------------------
-- Stops
-------------------------------------------------------------------------------

CREATE SEQUENCE kavro_pcp.sq_controle_parada_producao START 1;

CREATE TABLE kavro_pcp.controle_parada_producao (
    id_controle_parada_producao  bigint PRIMARY KEY,
    id_linha_producao            bigint NOT NULL REFERENCES kavro_pcp.linha_producao (id_linha_producao),
    id_tabela_pcp                bigint NOT NULL REFERENCES kavro_pcp.tabela_pcp (id_tabela_pcp),
    estacao_trabalho             varchar(100) NOT NULL,
    data_hora_inicio             timestamp(0) NOT NULL,
    -- the operator at the station; a stop taken over at the next start
    -- gets the new one
    operador                     varchar(63) NOT NULL,
    -- 0 production entry, 1 production exit
    origem_parada                smallint NOT NULL DEFAULT 0
        CONSTRAINT ck_controle_parada_producao_origem CHECK (origem_parada IN (0, 1)),
    data_hora_final              timestamp(0),
    id_categoria_parada_motivo   bigint REFERENCES kavro_pcp.categoria_parada_motivo (id_categoria_parada_motivo),
    -- a closed stop always says why
    CONSTRAINT ck_controle_parada_producao_motivo
        CHECK (data_hora_final IS NULL OR id_categoria_parada_motivo IS NOT NULL),
    CONSTRAINT ck_controle_parada_producao_periodo
        CHECK (data_hora_final IS NULL OR data_hora_final >= data_hora_inicio)
);

-- The station looks for its open stops at every start.
CREATE INDEX controle_parada_producao_aberta_idx
    ON kavro_pcp.controle_parada_producao (estacao_trabalho)
    WHERE data_hora_final IS NULL;
CREATE INDEX controle_parada_producao_linha_idx
    ON kavro_pcp.controle_parada_producao (id_linha_producao, data_hora_inicio);

-------------------------------------------------------------------------------
-- Privileges
-------------------------------------------------------------------------------
-- The station opens, takes over and closes stops; it never deletes one.
-- Categories and reasons are only read here.

REVOKE DELETE ON kavro_pcp.controle_parada_producao FROM kavro_user;
REVOKE INSERT, UPDATE, DELETE ON kavro_pcp.categoria_parada, kavro_pcp.categoria_parada_motivo FROM kavro_user;
GRANT SELECT, INSERT, UPDATE ON kavro_pcp.controle_parada_producao TO kavro_user;
GRANT SELECT ON kavro_pcp.categoria_parada, kavro_pcp.categoria_parada_motivo TO kavro_user;
REVOKE ALL ON SEQUENCE kavro_pcp.sq_controle_parada_producao FROM kavro_user;
GRANT USAGE, SELECT ON SEQUENCE kavro_pcp.sq_controle_parada_producao TO kavro_user;
