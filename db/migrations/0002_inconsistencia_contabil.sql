-- Inconsistencies found by an accounting posting.
--
-- A posting that finds inconsistencies records them as pending and fails
-- with a message containing CTB_ONLINE.  The station then keeps them
-- (grava_inconsistencia), lists them to the operator and clears them
-- (zera_inconsistencia and a DELETE of the list).  Both lists belong to
-- the session that ran the posting: many stations post at once and each
-- must see, and clear, only its own.  They follow the session-private
-- pattern of kavro.clausula_in: hidden base table plus filtering view.

CREATE UNLOGGED TABLE kavro_fis.inconsistencia_contabilizacao_dados (
    sessao_pid      integer      NOT NULL DEFAULT pg_backend_pid(),
    sessao_inicio   timestamptz  NOT NULL DEFAULT kavro.inicio_sessao(),
    codigo_empresa  bigint,
    data            timestamp(0),
    chave           varchar(100),
    especie         varchar(30),
    documento       varchar(60),
    descricao_erro  varchar(4000)
);
CREATE INDEX inconsistencia_contabilizacao_dados_sessao_idx
    ON kavro_fis.inconsistencia_contabilizacao_dados (sessao_pid);

CREATE VIEW kavro_fis.inconsistencia_contabilizacao WITH (security_barrier) AS
    SELECT d.codigo_empresa, d.data, d.chave, d.especie, d.documento, d.descricao_erro
      FROM kavro_fis.inconsistencia_contabilizacao_dados d
     WHERE d.sessao_pid = pg_backend_pid()
       AND d.sessao_inicio = kavro.inicio_sessao();

CREATE UNLOGGED TABLE kavro_fis.inconsistencia_pendente_dados (LIKE kavro_fis.inconsistencia_contabilizacao_dados INCLUDING DEFAULTS);
CREATE INDEX inconsistencia_pendente_dados_sessao_idx
    ON kavro_fis.inconsistencia_pendente_dados (sessao_pid);

CREATE VIEW kavro_fis.inconsistencia_pendente WITH (security_barrier) AS
    SELECT d.codigo_empresa, d.data, d.chave, d.especie, d.documento, d.descricao_erro
      FROM kavro_fis.inconsistencia_pendente_dados d
     WHERE d.sessao_pid = pg_backend_pid()
       AND d.sessao_inicio = kavro.inicio_sessao();

-- The base tables are reached only through the views.
REVOKE ALL ON kavro_fis.inconsistencia_contabilizacao_dados, kavro_fis.inconsistencia_pendente_dados
    FROM PUBLIC, kavro_user;

-- What a posting routine calls for each inconsistency it finds.
CREATE PROCEDURE kavro_fis.pkg_inconsistencia_contabil__registra(
    p_codigo_empresa numeric, p_data timestamp, p_chave text, p_especie text, p_documento text, p_descricao text)
LANGUAGE sql
AS $$
    INSERT INTO kavro_fis.inconsistencia_pendente (codigo_empresa, data, chave, especie, documento, descricao_erro)
    VALUES (p_codigo_empresa, p_data, p_chave, p_especie, p_documento, p_descricao);
$$;

-- Keeps the pending inconsistencies of the failed posting for the screen.
CREATE PROCEDURE kavro_fis.pkg_inconsistencia_contabil__grava_inconsistencia()
LANGUAGE plpgsql
AS $$
BEGIN
    INSERT INTO kavro_fis.inconsistencia_contabilizacao (codigo_empresa, data, chave, especie, documento, descricao_erro)
    SELECT codigo_empresa, data, chave, especie, documento, descricao_erro
      FROM kavro_fis.inconsistencia_pendente;
    DELETE FROM kavro_fis.inconsistencia_pendente;
END
$$;

CREATE PROCEDURE kavro_fis.pkg_inconsistencia_contabil__zera_inconsistencia()
LANGUAGE sql
AS $$
    DELETE FROM kavro_fis.inconsistencia_pendente;
$$;

-- Sessions that ended leave nothing behind here either.
CREATE OR REPLACE FUNCTION kavro.limpa_sessoes_encerradas()
    RETURNS bigint
    LANGUAGE plpgsql
    VOLATILE
    SECURITY DEFINER
    SET search_path = pg_catalog, pg_temp
AS $$
DECLARE
    v_total  bigint := 0;
    v_linhas bigint;
BEGIN
    DELETE FROM kavro.kavro_session_dados d
     WHERE NOT EXISTS (SELECT 1 FROM pg_catalog.pg_stat_activity a
                        WHERE a.pid = d.sessao_pid AND a.backend_start = d.sessao_inicio);
    GET DIAGNOSTICS v_linhas = ROW_COUNT;
    v_total := v_total + v_linhas;
    DELETE FROM kavro.clausula_in_dados d
     WHERE NOT EXISTS (SELECT 1 FROM pg_catalog.pg_stat_activity a
                        WHERE a.pid = d.sessao_pid AND a.backend_start = d.sessao_inicio);
    GET DIAGNOSTICS v_linhas = ROW_COUNT;
    v_total := v_total + v_linhas;
    DELETE FROM kavro_fis.inconsistencia_contabilizacao_dados d
     WHERE NOT EXISTS (SELECT 1 FROM pg_catalog.pg_stat_activity a
                        WHERE a.pid = d.sessao_pid AND a.backend_start = d.sessao_inicio);
    GET DIAGNOSTICS v_linhas = ROW_COUNT;
    v_total := v_total + v_linhas;
    DELETE FROM kavro_fis.inconsistencia_pendente_dados d
     WHERE NOT EXISTS (SELECT 1 FROM pg_catalog.pg_stat_activity a
                        WHERE a.pid = d.sessao_pid AND a.backend_start = d.sessao_inicio);
    GET DIAGNOSTICS v_linhas = ROW_COUNT;
    RETURN v_total + v_linhas;
END
$$;
