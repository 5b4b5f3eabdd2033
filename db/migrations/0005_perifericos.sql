-- Peripheral parameters of a station that 0003 does not carry yet: the
-- model's reading routine, the second barcode reader, the pH meter and the
-- carcass classification equipment; and the routine that stores the port on
-- which a scale item was found.
-- Privileges reach kavro_user through the default privileges of 0001.

-- Reading routine of the model: 'G' configurable parser, anything else the
-- fixed per-model parser. Null leaves the choice to the item.
ALTER TABLE kavro_pcp.balanca
    ADD COLUMN rotina char(1);

ALTER TABLE kavro_pcp.parametro_balanca
    -- second barcode reader
    ADD COLUMN ativa_leitor_2                 smallint,
    ADD COLUMN porta_leitor_2                 varchar(100),
    ADD COLUMN tipo_leitor_2                  char(1),
    ADD COLUMN string_inicio_leitor_2         varchar(10),
    ADD COLUMN string_fim_leitor_2            varchar(10),
    ADD COLUMN bits_segundos_leitor_2         integer,
    ADD COLUMN bits_dados_leitor_2            smallint,
    ADD COLUMN bits_parada_leitor_2           numeric(2,1),
    ADD COLUMN paridade_leitor_2              varchar(10),
    ADD COLUMN controle_fluxo_leitor_2        varchar(10),
    ADD COLUMN env_feedback_leitor_serial_2   smallint,
    -- pH meter: port and where the measure sits in its message
    ADD COLUMN utiliza_leitor_ph              smallint,
    ADD COLUMN porta_leitor_ph                varchar(100),
    ADD COLUMN tipo_leitor_ph                 char(1),
    ADD COLUMN string_inicio_leitor_ph        varchar(10),
    ADD COLUMN string_fim_leitor_ph           varchar(10),
    ADD COLUMN bits_segundos_leitor_ph        integer,
    ADD COLUMN bits_dados_leitor_ph           smallint,
    ADD COLUMN bits_parada_leitor_ph          numeric(2,1),
    ADD COLUMN paridade_leitor_ph             varchar(10),
    ADD COLUMN controle_fluxo_leitor_ph       varchar(10),
    ADD COLUMN tamanho_medicao_ph             smallint,
    ADD COLUMN posicao_inicio_medicao_ph      smallint,
    ADD COLUMN numero_decimais_medicao_ph     smallint,
    -- carcass classification equipment: port and the fields of its message
    ADD COLUMN equip_clas_confirmacao_auto    smallint,
    ADD COLUMN equip_clas_carc_ini_str        varchar(10),
    ADD COLUMN equip_clas_carc_fim_str        varchar(10),
    ADD COLUMN equip_clas_porta_comunicacao   varchar(100),
    ADD COLUMN equip_clas_bits_segundos       integer,
    ADD COLUMN equip_clas_bits_dados          smallint,
    ADD COLUMN equip_clas_bits_parada         numeric(2,1),
    ADD COLUMN equip_clas_paridade            varchar(10),
    ADD COLUMN equip_clas_controle_fluxo      varchar(10),
    ADD COLUMN equip_clas_inicio_toucinho     smallint,
    ADD COLUMN equip_clas_tamanho_toucinho    smallint,
    ADD COLUMN equip_clas_inicio_lombo        smallint,
    ADD COLUMN equip_clas_tamanho_lombo       smallint,
    ADD COLUMN equip_clas_inicio_pcm          smallint,
    ADD COLUMN equip_clas_tamanho_pcm         smallint;

-- The station found its scale on another port than the item names: the
-- item keeps that port, so the next start looks there first.
CREATE PROCEDURE kavro_pcp.pkg_parametro_balanca_item__setar_porta_serial_balanca(
    p_id_parametro_balanca_item numeric, p_porta text)
    LANGUAGE plpgsql
AS $$
BEGIN
    UPDATE kavro_pcp.parametro_balanca_item
       SET porta = p_porta
     WHERE id_parametro_balanca_item = kavro.numero_para_id(p_id_parametro_balanca_item);
END
$$;
