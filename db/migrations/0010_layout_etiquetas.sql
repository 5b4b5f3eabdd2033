-- Label layouts: the header's data query and template columns, the
-- registers (one output line each) and their fields, and the number
-- formatting the composed label queries rely on.
--
-- Applied once by the migration runner as postgres in a single transaction.
-- Table privileges reach kavro_user through the default privileges of 0001.

-------------------------------------------------------------------------------
-- Layout header
-------------------------------------------------------------------------------
-- ativo and data_utilizacao come from 0001 (ativo 'S' active, 'N' inactive);
-- the data query (sql), the template flag (novo_layout) and the template
-- code per resolution from 0009.

ALTER TABLE kavro_ven.layout_exp
    -- file naming and kind of the export; not used for labels
    ADD COLUMN IF NOT EXISTS prefixo                 varchar(30),
    ADD COLUMN IF NOT EXISTS extensao                varchar(10),
    ADD COLUMN IF NOT EXISTS tipo                    varchar(10),
    ADD COLUMN IF NOT EXISTS id_idioma               bigint;

-------------------------------------------------------------------------------
-- Registers and fields
-------------------------------------------------------------------------------

CREATE SEQUENCE IF NOT EXISTS kavro_ven.sq_layout_exp_registro START 1;
CREATE SEQUENCE IF NOT EXISTS kavro_ven.sq_layout_exp_campo START 1;

-- One register is one line of the label.
CREATE TABLE IF NOT EXISTS kavro_ven.layout_exp_registro (
    id_layout_exp_registro  bigint PRIMARY KEY DEFAULT nextval('kavro_ven.sq_layout_exp_registro'),
    id_layout_exp           bigint NOT NULL REFERENCES kavro_ven.layout_exp (id_layout_exp) ON DELETE CASCADE,
    ordem                   integer NOT NULL,
    -- 1 = fixed width: every field padded or cut to its width
    fixo                    smallint NOT NULL DEFAULT 0
);

CREATE INDEX IF NOT EXISTS layout_exp_registro_layout_idx
    ON kavro_ven.layout_exp_registro (id_layout_exp, ordem);

CREATE TABLE IF NOT EXISTS kavro_ven.layout_exp_campo (
    id_layout_exp_campo     bigint PRIMARY KEY DEFAULT nextval('kavro_ven.sq_layout_exp_campo'),
    id_layout_exp_registro  bigint NOT NULL
        REFERENCES kavro_ven.layout_exp_registro (id_layout_exp_registro) ON DELETE CASCADE,
    ordem                   integer NOT NULL,
    -- 'V' a column of the data query, 'U' a column holding UTF-16 code
    -- units in hexadecimal, anything else a constant
    tipo                    varchar(1),
    -- number or date-time format model
    formato                 varchar(100),
    -- width in a fixed register
    tamanho                 integer,
    -- the column name ('V', 'U') or the literal text
    conteudo                varchar(4000),
    nome                    varchar(100),
    -- 1 = trimmed instead of padded (background label requests)
    elimina_espaco_vazio    smallint NOT NULL DEFAULT 0
);

CREATE INDEX IF NOT EXISTS layout_exp_campo_registro_idx
    ON kavro_ven.layout_exp_campo (id_layout_exp_registro, ordem);

-------------------------------------------------------------------------------
-- Number formatting with the plant's numeric characters
-------------------------------------------------------------------------------
-- Label queries format numbers as kavro.to_char(value, model, nls), nls
-- being 'NLS_NUMERIC_CHARACTERS='',.''': the first character is the
-- decimal mark, the second the thousands separator.  The model's D and G
-- take those characters whatever lc_numeric the server runs with; other
-- model elements behave as the built-in to_char.  A null or empty model
-- gives null, as it always did on the plant's labels.

CREATE OR REPLACE FUNCTION kavro.to_char(p_valor numeric, p_formato text, p_nls text)
    RETURNS text
    LANGUAGE plpgsql
    STABLE
    SET search_path = pg_catalog, pg_temp
AS $$
DECLARE
    v_caracteres  text := substring(upper(p_nls) FROM 'NLS_NUMERIC_CHARACTERS\s*=\s*''(..)''');
    v_decimal     text := '.';
    v_grupo       text := ',';
    v_formato     text;
BEGIN
    IF p_valor IS NULL OR p_formato IS NULL OR p_formato = '' THEN
        RETURN NULL;
    END IF;
    IF p_formato !~* '[dg]' THEN
        RETURN pg_catalog.to_char(p_valor, p_formato);
    END IF;
    IF v_caracteres IS NOT NULL THEN
        v_decimal := substr(v_caracteres, 1, 1);
        v_grupo := substr(v_caracteres, 2, 1);
    END IF;
    -- "," and "." are the built-in's fixed separators: format with them,
    -- then put the plant's characters in their place.
    v_formato := translate(p_formato, 'DdGg', '..,,');
    RETURN translate(pg_catalog.to_char(p_valor, v_formato), ',.', v_grupo || v_decimal);
END
$$;

-- Exact overloads, so a column of any numeric type finds its function
-- (double precision does not convert to numeric implicitly).
CREATE OR REPLACE FUNCTION kavro.to_char(p_valor double precision, p_formato text, p_nls text)
    RETURNS text LANGUAGE sql STABLE SET search_path = pg_catalog, pg_temp
AS $$ SELECT kavro.to_char(p_valor::numeric, p_formato, p_nls) $$;

CREATE OR REPLACE FUNCTION kavro.to_char(p_valor bigint, p_formato text, p_nls text)
    RETURNS text LANGUAGE sql STABLE SET search_path = pg_catalog, pg_temp
AS $$ SELECT kavro.to_char(p_valor::numeric, p_formato, p_nls) $$;

CREATE OR REPLACE FUNCTION kavro.to_char(p_valor integer, p_formato text, p_nls text)
    RETURNS text LANGUAGE sql STABLE SET search_path = pg_catalog, pg_temp
AS $$ SELECT kavro.to_char(p_valor::numeric, p_formato, p_nls) $$;

CREATE OR REPLACE FUNCTION kavro.to_char(p_valor smallint, p_formato text, p_nls text)
    RETURNS text LANGUAGE sql STABLE SET search_path = pg_catalog, pg_temp
AS $$ SELECT kavro.to_char(p_valor::numeric, p_formato, p_nls) $$;

GRANT EXECUTE ON FUNCTION kavro.to_char(numeric, text, text) TO kavro_user;
GRANT EXECUTE ON FUNCTION kavro.to_char(double precision, text, text) TO kavro_user;
GRANT EXECUTE ON FUNCTION kavro.to_char(bigint, text, text) TO kavro_user;
GRANT EXECUTE ON FUNCTION kavro.to_char(integer, text, text) TO kavro_user;
GRANT EXECUTE ON FUNCTION kavro.to_char(smallint, text, text) TO kavro_user;

-- The layout use stamp is kavro_ven.pkg_layout_exp__setar_data_utilizacao
-- of 0001; make sure the application role may call it.
GRANT EXECUTE ON PROCEDURE kavro_ven.pkg_layout_exp__setar_data_utilizacao(numeric) TO kavro_user;
